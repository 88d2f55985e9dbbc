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
    // Where the library's own references to functions and data are looked up first.
    enum class Binding {
        // In the whole program, as for a linked library: a definition of the program's (or
        // of a library loaded before) wins.
        ProgramFirst,
        // In the library itself and in what it links, then the program. Much quicker for a
        // library with thousands of such references opened into a program that has loaded
        // scores of libraries already: each reference is found at once instead of after a
        // search through all of them. Only for a library that expects nothing of the program
        // (no symbol of its meant to be replaced); the sanitizers' builds, whose run-time must
        // see every call to malloc, bind it program first anyway.
        OwnFirst,
    };

    // `label` names the library in errors ("SDL_mixer").
    LoadedLibrary(const char* soname, const char* label, Binding binding = Binding::ProgramFirst);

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
