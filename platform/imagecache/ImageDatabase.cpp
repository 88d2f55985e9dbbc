/*
 * Keeps a map from image name to rounded sprite in step with a folder of JPEG files. LoadImages
 * fills the map from the folder and SaveImage adds one new picture; both go through Add and then
 * raise ImagesUpdatedHandler with the whole map. A missing picture takes a longer way round:
 * RequestDownload hands the URL to the downloader, which later calls SaveImage with the decoded
 * pixels. The map decides what counts as kept, so a picture whose file could not be written is
 * still served until the program ends.
 */
#include "platform/imagecache/ImageDatabase.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/DataFolder.h"
#include "platform/imagecache/IconMask.h"
#include "platform/imagecache/ImageDownloader.h"
#include "platform/imagecache/ImageFileName.h"
#include "platform/imagecache/ImageHeader.h"

namespace kavo {

namespace {

// Gives a path relative to the data folder's root, such as "Images/coin.jpg" for "coin.jpg".
std::string InFolder(std::string_view file) {
    return std::string(ImageDatabase::FOLDER) + "/" + std::string(file);
}

}  // namespace

ImageDatabase::ImageDatabase(const engine::DataFolder& dataFolder, const IImageCodec& codec)
    : _dataFolder(dataFolder), _codec(codec) {}

void ImageDatabase::Initialize(const engine::Component& owner) {
    if (_initialized)
        return;
    engine::Log::Info("KAVOPlatform.ImageDownloading.ImageDatabase.Initialize::Initializer:  " +
                      owner.gameObject().Name());
    // Set before the load, so a folder that cannot be read still counts as initialised and is not
    // tried again by a later call.
    _initialized = true;
    _images.clear();
    // Drops listeners added before this point, so subscribe after Initialize. The event raised by
    // the load below reaches nobody; a new listener reads Images() for what was loaded.
    ImagesUpdatedHandler.Clear();
    LoadImages();
}

void ImageDatabase::LoadImages() {
    engine::Log::Info("KAVOPlatform.ImageDownloading.ImageDatabase.LoadImages");
    if (engine::Status made = _dataFolder.CreateFolder(FOLDER); !made.Ok())
        engine::Log::Warning("The image folder cannot be made: " + made.Error());
    auto files = _dataFolder.ListFiles(FOLDER);
    if (files) {
        for (const std::string& file : files.Value()) {
            // "coin.jpg" gives "coin", while "notes.txt" gives an empty name and is skipped.
            const std::string name = ImageFileName::FromFile(file);
            // Files the cache never writes are left alone, and an image is loaded once.
            if (name.empty() || HasSprite(name))
                continue;
            engine::Log::Info("Load Image:  " + name);
            auto bytes = _dataFolder.ReadFile(InFolder(file));
            std::string error;
            std::shared_ptr<engine::PixelBuffer> image;
            // The header is checked before the decoder runs, so a small file that declares a huge
            // picture never has its pixels allocated.
            if (!bytes) {
                error = bytes.Error();
            } else if (auto size = ImageHeader::Dimensions(bytes.Value());
                       !size || size->width > kMaxSidePixels || size->height > kMaxSidePixels) {
                error = "not an icon's header";
            } else {
                image = _codec.Decode(bytes.Value(), &error);
            }
            // A failed read, a refused header and a failed decode all leave the image null and
            // meet here. The decoded size is tested again because the header check and the codec
            // read the bytes independently.
            if (image == nullptr || image->width > kMaxSidePixels ||
                image->height > kMaxSidePixels) {
                // Damaged on disk: dropped, so that the next request fetches it again.
                engine::Log::Warning("The cached image " + name + " does not load (" +
                                     (error.empty() ? "too large" : error) +
                                     "); it is deleted and fetched again");
                if (engine::Status gone = _dataFolder.DeleteFile(InFolder(file)); !gone.Ok())
                    engine::Log::Warning("The cached image cannot be deleted: " + gone.Error());
                continue;
            }
            Add(name, std::move(image));
        }
    }
    // Raised once after the loop rather than per image, and also when the folder could not be
    // listed.
    ImagesUpdatedHandler.Invoke(_images);
}

bool ImageDatabase::HasSprite(std::string_view imageName) const {
    // The map's default comparator takes only std::string keys, hence the copy.
    return !imageName.empty() && _images.find(std::string(imageName)) != _images.end();
}

bool ImageDatabase::SaveImage(std::string_view imageName,
                              std::shared_ptr<const engine::PixelBuffer> image) {
    const std::string name(imageName);
    // The name is checked before it becomes part of a path, so one such as "a/b" never reaches the
    // disk.
    if (!ImageFileName::IsValid(name) || image == nullptr) {
        engine::Log::Warning("An image without an acceptable name is not kept: " + name);
        return false;
    }
    if (HasSprite(name)) {
        engine::Log::Warning("The image " + name + " is already kept");
        return false;
    }
    // The limit is inclusive: a side of 2048 is kept, 2049 is refused.
    if (image->width <= 0 || image->height <= 0 || image->width > kMaxSidePixels ||
        image->height > kMaxSidePixels) {
        engine::Log::Warning("The image " + name + " is not kept: its size is not an icon's");
        return false;
    }
    const std::string path = InFolder(ImageFileName::FileOf(name));
    engine::Log::Info("KAVOPlatform.ImageDownloading.ImageDatabase.SaveImage::" +
                      (_dataFolder.Root() / path).string());
    if (engine::Status made = _dataFolder.CreateFolder(FOLDER); !made.Ok())
        engine::Log::Warning("The image folder cannot be made: " + made.Error());
    std::string error;
    const std::string jpeg = _codec.EncodeJpeg(*image, kJpegQuality, &error);
    // An empty result is the sign of a failed encode. Neither this nor a failed write stops the
    // sprite from being added, so true means the image is in memory, not that it is on disk.
    if (jpeg.empty()) {
        engine::Log::Warning("The image " + name + " cannot be encoded: " + error);
    } else if (engine::Status written = _dataFolder.WriteFileAtomic(path, jpeg); !written.Ok()) {
        // Shown for this run all the same; the next start fetches it again.
        engine::Log::Warning("The image " + name + " cannot be written: " + written.Error());
    }
    // Must stay after the encoding, because the move gives up the pointer that EncodeJpeg reads
    // through.
    Add(name, std::move(image));
    ImagesUpdatedHandler.Invoke(_images);
    return true;
}

// Also removes files that LoadImages would skip. The map is cleared even when a deletion fails,
// and a surviving image file comes back with the next LoadImages.
void ImageDatabase::DeleteAllImages() {
    auto files = _dataFolder.ListFiles(FOLDER);
    if (files) {
        for (const std::string& file : files.Value()) {
            engine::Log::Info("KAVOPlatform.ImageDownloading.DeleteAllImages::" +
                              (_dataFolder.Root() / InFolder(file)).string());
            if (engine::Status gone = _dataFolder.DeleteFile(InFolder(file)); !gone.Ok())
                engine::Log::Warning("The cached image cannot be deleted: " + gone.Error());
        }
    }
    _images.clear();
}

void ImageDatabase::RequestDownload(std::string_view url) {
    // Without a downloader the request is dropped, not remembered, so the caller has to ask again
    // later.
    if (_downloader != nullptr)
        _downloader->DownloadImage(url);
}

// The image must not be null and the name must already be accepted; both callers check this first.
void ImageDatabase::Add(const std::string& name, std::shared_ptr<const engine::PixelBuffer> image) {
    // Masked here, once per picture, so drawing it costs nothing more; the file keeps the
    // picture as downloaded.
    _images[name] = engine::Sprite::FromPixels(name, IconMask::Rounded(*image));
}

}  // namespace kavo
