#include "engine/sdl/ImageLibrary.h"

#include "engine/services/LoadedLibrary.h"

#include <mutex>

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
    LoadedLibrary library("libSDL2_image-2.0.so.0", "SDL_image");
    library.Find(Load_RW, "IMG_Load_RW");
    library.Find(LoadSizedSVG_RW, "IMG_LoadSizedSVG_RW");
    error = library.Error();
    return library.Ok();
}

}  // namespace engine
