/*
 * Converts between encoded pictures, files, RGBA pixel buffers and SDL surfaces. Decoding goes by
 * the leading bytes, not by a file name: a PNG signature settles the matter, while a JPEG that its
 * decoder refuses falls through to SDL_image, as other data does. Decoded pixels end up in packed
 * rows of four bytes each, R, G, B, A, the layout the encoder, the PNG writer and ToSurface take
 * from a PixelBuffer. Failures come back as null, false or an empty vector.
 */
#include "engine/sdl/ImageCodec.h"

#include <SDL.h>
#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <new>

#include "engine/sdl/ImageLibrary.h"

namespace engine {

namespace {

void SetError(std::string* error, std::string why) {
    if (error != nullptr)
        *error = std::move(why);
}

std::shared_ptr<PixelBuffer> FromSurface(SurfaceHandle surface, std::string* error) {
    if (surface == nullptr) {
        SetError(error, SDL_GetError());
        return nullptr;
    }
    // RGBA32 names a byte order, R first in memory on any machine, so the rows below can be copied
    // as they are. The source is released right after, before the buffer is allocated, so at most
    // two copies are held at once.
    SurfaceHandle rgba(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
    surface.reset();
    if (rgba == nullptr) {
        SetError(error, SDL_GetError());
        return nullptr;
    }
    auto out = std::make_shared<PixelBuffer>(rgba->w, rgba->h);
    // Row by row, because a surface's pitch may be larger than width * 4 while the buffer has no
    // padding.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(
            out->At(0, y),
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
            static_cast<size_t>(rgba->w) * 4);
    }
    return out;
}

bool IsPng(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

bool IsJpeg(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::shared_ptr<PixelBuffer> DecodePng(const std::vector<uint8_t>& bytes, std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        SetError(error, std::string("not a readable PNG: ") + image.message);
        return nullptr;
    }
    // Set between the two read calls, this makes libpng convert palette, grey or 16-bit pictures
    // to four 8-bit channels, the layout the buffer is read as.
    image.format = PNG_FORMAT_RGBA;
    std::shared_ptr<PixelBuffer> out;
    try {
        out = std::make_shared<PixelBuffer>(static_cast<int>(image.width),
                                            static_cast<int>(image.height));
    } catch (const std::bad_alloc&) {
        // png_image_finish_read releases libpng's state itself, whether it succeeds or not;
        // leaving before it means freeing by hand.
        png_image_free(&image);
        SetError(error, "the PNG is too large to hold");
        return nullptr;
    }
    if (png_image_finish_read(&image, nullptr, out->rgba.data(), 0, nullptr) == 0) {
        SetError(error, std::string("a damaged PNG: ") + image.message);
        return nullptr;
    }
    return out;
}

// Null when libjpeg-turbo cannot read it (a CMYK picture, say); SDL_image then tries.
std::shared_ptr<PixelBuffer> DecodeJpeg(const std::vector<uint8_t>& bytes) {
    tjhandle tj = tjInitDecompress();
    if (tj == nullptr)
        return nullptr;
    std::shared_ptr<PixelBuffer> out;
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    const auto size = static_cast<unsigned long>(bytes.size());
    if (tjDecompressHeader3(tj, bytes.data(), size, &width, &height, &subsampling, &colourspace) ==
            0 &&
        width > 0 && height > 0) {
        // The exception is caught here so that tjDestroy below still runs.
        try {
            out = std::make_shared<PixelBuffer>(width, height);
        } catch (const std::bad_alloc&) {
            out = nullptr;
        }
        // A warning (a picture cut short, say) still leaves pixels, as libjpeg gives them.
        if (out != nullptr &&
            tjDecompress2(tj, bytes.data(), size, out->rgba.data(), width, width * 4, height,
                          TJPF_RGBA, 0) != 0 &&
            tjGetErrorCode(tj) != TJERR_WARNING)
            out = nullptr;
    }
    tjDestroy(tj);
    return out;
}

}  // namespace

std::shared_ptr<PixelBuffer> ImageCodec::Decode(const std::vector<uint8_t>& bytes,
                                                std::string* error) {
    // SDL_RWFromConstMem takes its length as an int, hence the upper bound.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        SetError(error, "no picture data");
        return nullptr;
    }
    if (IsPng(bytes))
        return DecodePng(bytes, error);
    if (IsJpeg(bytes)) {
        // A failure here sets no error; the reason reported is that of the SDL_image attempt which
        // follows.
        if (auto pixels = DecodeJpeg(bytes))
            return pixels;
    }
    const ImageLibrary* library = ImageLibrary::Get();
    if (library == nullptr) {
        SetError(error, ImageLibrary::LoadError());
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) {
        SetError(error, SDL_GetError());
        return nullptr;
    }
    // The 1 hands rw over: SDL_image closes it on success and on failure. The stream reads `bytes`
    // in place, so it must not outlive them.
    return FromSurface(SurfaceHandle(library->Load_RW(rw, 1)), error);
}

std::shared_ptr<PixelBuffer> ImageCodec::DecodeFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // Opened at the end, so the position is the size; -1 stands for a file that did not open. An
    // empty file passes, reads nothing and is turned down by Decode.
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0) {
        SetError(error, "cannot open " + path);
        return nullptr;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        SetError(error, "cannot read " + path);
        return nullptr;
    }
    return Decode(bytes, error);
}

std::vector<uint8_t> ImageCodec::EncodeJpeg(const PixelBuffer& pixels, int quality,
                                            std::string* error) {
    std::vector<uint8_t> out;
    // The cast comes first so that the whole product is computed in size_t: 40000 x 20000 x 4 is
    // 3.2 billion, more than an int holds.
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() < static_cast<size_t>(pixels.width) * pixels.height * 4) {
        SetError(error, "no pixels to encode");
        return out;
    }
    tjhandle tj = tjInitCompress();
    if (tj == nullptr) {
        SetError(error, "cannot start the JPEG encoder");
        return out;
    }
    // Null and zero ask tjCompress2 to allocate the output. That memory is TurboJPEG's, so tjFree
    // releases it once `out` has its copy, and also when compression failed.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const int q = std::clamp(quality, 1, 100);
    if (tjCompress2(tj, pixels.rgba.data(), pixels.width, pixels.width * 4, pixels.height,
                    TJPF_RGBA, &jpeg, &size, TJSAMP_420, q, TJFLAG_ACCURATEDCT) == 0) {
        out.assign(jpeg, jpeg + size);
    } else {
        SetError(error, tjGetErrorStr2(tj));
    }
    if (jpeg != nullptr)
        tjFree(jpeg);
    tjDestroy(tj);
    return out;
}

bool ImageCodec::SavePng(const PixelBuffer& pixels, const std::string& path, std::string* error) {
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() < static_cast<size_t>(pixels.width) * pixels.height * 4) {
        SetError(error, "no pixels to write");
        return false;
    }
    return SavePng(pixels.rgba.data(), pixels.width, pixels.height, pixels.width * 4, true, path,
                   error);
}

bool ImageCodec::SavePng(const uint8_t* pixels, int width, int height, int pitch, bool alpha,
                         const std::string& path, std::string* error) {
    // For a width of 10 the least pitch is 40 bytes with alpha and 30 without; a larger one means
    // padding at the row ends.
    if (pixels == nullptr || width <= 0 || height <= 0 || pitch < width * (alpha ? 4 : 3)) {
        SetError(error, "no pixels to write");
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // The stride counts components, which are bytes here.
    if (png_image_write_to_file(&image, path.c_str(), 0, pixels, pitch, nullptr) == 0) {
        SetError(error, "cannot write " + path + ": " + image.message);
        return false;
    }
    return true;
}

SurfaceHandle ImageCodec::ToSurface(const PixelBuffer& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() < static_cast<size_t>(pixels.width) * pixels.height * 4)
        return nullptr;
    SurfaceHandle surface(
        SDL_CreateRGBSurfaceWithFormat(0, pixels.width, pixels.height, 32, SDL_PIXELFORMAT_RGBA32));
    if (surface == nullptr)
        return nullptr;
    // SDL chooses the surface's pitch, so each row starts at its own offset.
    for (int y = 0; y < pixels.height; ++y) {
        std::memcpy(
            static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
            pixels.At(0, y), static_cast<size_t>(pixels.width) * 4);
    }
    return surface;
}

}  // namespace engine
