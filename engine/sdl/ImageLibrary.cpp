#include "engine/sdl/ImageLibrary.h"

#include <dlfcn.h>

#include <mutex>
#include <type_traits>

namespace engine {
namespace {

std::string& Error() {
    static std::string error;
    return error;
}

}  // namespace

const ImageLibrary* ImageLibrary::Get() {
    static ImageLibrary library;
    static bool loaded = false;
    static std::once_flag once;
    std::call_once(once, [] { loaded = library.Load(Error()); });
    return loaded ? &library : nullptr;
}

const std::string& ImageLibrary::LoadError() {
    return Error();
}

bool ImageLibrary::Load(std::string& error) {
    // The soname is SDL_image 2's ABI. The handle is never closed: surfaces it made may
    // outlive any one caller.
    void* handle = dlopen("libSDL2_image-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        error = std::string("cannot load SDL_image: ") + (why != nullptr ? why : "unknown reason");
        return false;
    }
    bool complete = true;
    auto find = [&](auto& function, const char* name) {
        void* symbol = dlsym(handle, name);
        if (symbol == nullptr) {
            error = std::string("SDL_image has no ") + name;
            complete = false;
        }
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(symbol);
    };
    find(Load_RW, "IMG_Load_RW");
    find(LoadSizedSVG_RW, "IMG_LoadSizedSVG_RW");
    return complete;
}

}  // namespace engine
