#include "engine/sdl/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>

#include "engine/sdl/SdlHandles.h"

namespace engine {

namespace {

std::shared_ptr<PixelBuffer> FromSurface(SurfaceHandle surface, std::string* error) {
    if (surface == nullptr) {
        if (error != nullptr)
            *error = IMG_GetError();
        return nullptr;
    }
    SurfaceHandle rgba(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
    surface.reset();
    if (rgba == nullptr) {
        if (error != nullptr)
            *error = SDL_GetError();
        return nullptr;
    }
    auto out = std::make_shared<PixelBuffer>(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(
            out->At(0, y),
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
            static_cast<size_t>(rgba->w) * 4);
    }
    return out;
}

}  // namespace

std::shared_ptr<PixelBuffer> ImageCodec::Decode(const std::vector<uint8_t>& bytes,
                                                std::string* error) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        if (error != nullptr)
            *error = "no picture data";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return FromSurface(SurfaceHandle(IMG_Load_RW(rw, 1)), error);
}

std::shared_ptr<PixelBuffer> ImageCodec::DecodeFile(const std::string& path, std::string* error) {
    return FromSurface(SurfaceHandle(IMG_Load(path.c_str())), error);
}

std::vector<uint8_t> ImageCodec::EncodeJpeg(const PixelBuffer& pixels, int quality,
                                            std::string* error) {
    std::vector<uint8_t> out;
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() < static_cast<size_t>(pixels.width) * pixels.height * 4) {
        if (error != nullptr)
            *error = "no pixels to encode";
        return out;
    }
    tjhandle tj = tjInitCompress();
    if (tj == nullptr) {
        if (error != nullptr)
            *error = "cannot start the JPEG encoder";
        return out;
    }
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const int q = std::clamp(quality, 1, 100);
    if (tjCompress2(tj, pixels.rgba.data(), pixels.width, pixels.width * 4, pixels.height,
                    TJPF_RGBA, &jpeg, &size, TJSAMP_420, q, TJFLAG_ACCURATEDCT) == 0) {
        out.assign(jpeg, jpeg + size);
    } else if (error != nullptr) {
        *error = tjGetErrorStr2(tj);
    }
    if (jpeg != nullptr)
        tjFree(jpeg);
    tjDestroy(tj);
    return out;
}

bool ImageCodec::SavePng(const PixelBuffer& pixels, const std::string& path, std::string* error) {
    SurfaceHandle s(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.rgba.data()),
                                                       pixels.width, pixels.height, 32,
                                                       pixels.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (s == nullptr) {
        if (error != nullptr)
            *error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(s.get(), path.c_str()) == 0;
    if (!ok && error != nullptr)
        *error = IMG_GetError();
    return ok;
}

}  // namespace engine
