#pragma once

#include <string>
#include <type_traits>

namespace engine {

// A shared library opened at run time, by its soname, and never closed, with its functions
// looked up by name. The first failure (the library missing, or one of its functions) is
// kept as a sentence that names the library, for the log. Not thread-safe on its own: the
// libraries that use it load once, under their own once flag.
class LoadedLibrary {
  public:
    // `label` names the library in errors ("SDL_mixer").
    LoadedLibrary(const char* soname, const char* label);

    // Points `function` at the library's `name`; null, and an error kept, when it has none.
    template <typename Function>
    void Find(Function& function, const char* name) {
        function = reinterpret_cast<Function>(Symbol(name));
    }

    // Whether the library and every function asked for were found.
    bool Ok() const { return error_.empty(); }
    // Why not, empty when Ok.
    const std::string& Error() const { return error_; }

  private:
    void* Symbol(const char* name);

    void* handle_ = nullptr;
    std::string label_;
    std::string error_;
};

}  // namespace engine
