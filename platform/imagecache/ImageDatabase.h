#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/ui/Sprite.h"
#include "platform/imagecache/IImageCodec.h"

namespace engine {
class Component;
class DataFolder;
}  // namespace engine

namespace kavo {

class ImageDownloader;

// The downloaded images of the maker's apps, by image name (see ImageFileName), kept as JPEG
// files in the data folder's "Images" folder and loaded back from there at the next start.
// Shared by the inventories that show the icons and by the downloader that fetches them.
//
// A file that does not decode is deleted, so that its image is fetched again at the next
// request; the inventories show their default icon until then. Log lines go to the engine log.
//
// The data folder and the codec must outlive it. Main thread only.
class ImageDatabase {
  public:
    using ImageMap = std::map<std::string, engine::SpritePtr>;

    static constexpr const char* FOLDER = "Images";
    static constexpr const char* EXTENSION = ".jpg";
    static constexpr int kJpegQuality = 75;
    // Pictures wider or taller than this are not icons and are not kept.
    static constexpr int kMaxSidePixels = 2048;

    ImageDatabase(const engine::DataFolder& dataFolder, const IImageCodec& codec);

    const ImageMap& Images() const { return _images; }
    bool IsInitialized() const { return _initialized; }
    // The first call loads the folder's images, with `owner` named in the log; later calls
    // change nothing.
    void Initialize(const engine::Component& owner);
    // Creates the folder when missing, loads every image file in it and raises the event.
    void LoadImages();
    bool HasSprite(std::string_view imageName) const;
    // Keeps the picture under the name, writes its file and raises the event. False (logged)
    // when the name is not acceptable, the name is already taken or the pixels are too large.
    bool SaveImage(std::string_view imageName, std::shared_ptr<const engine::PixelBuffer> image);
    // Deletes every file of the folder and forgets the images; the event is not raised.
    void DeleteAllImages();
    // Passes the URL to the downloader, when one is set.
    void RequestDownload(std::string_view url);

    // Raised with the whole map after every load and save. Listeners are added, never removed.
    engine::Event<const ImageMap&> ImagesUpdatedHandler;

    // The downloader that serves RequestDownload; it sets and clears itself.
    void SetDownloader(ImageDownloader* downloader) { _downloader = downloader; }
    ImageDownloader* Downloader() const { return _downloader; }
    const IImageCodec& Codec() const { return _codec; }

  private:
    void Add(const std::string& name, std::shared_ptr<const engine::PixelBuffer> image);

    const engine::DataFolder& _dataFolder;
    const IImageCodec& _codec;
    ImageMap _images;
    bool _initialized = false;
    ImageDownloader* _downloader = nullptr;
};

}  // namespace kavo
