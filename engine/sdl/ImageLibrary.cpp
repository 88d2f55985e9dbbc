#include "engine/sdl/ImageLibrary.h"

#include "engine/services/LoadOnce.h"
#include "engine/services/LoadedLibrary.h"

namespace engine {

const ImageLibrary* ImageLibrary::Get() {
    return LoadOnce<ImageLibrary>::Get();
}

const std::string& ImageLibrary::LoadError() {
    return LoadOnce<ImageLibrary>::Error();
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
