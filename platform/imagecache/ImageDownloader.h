#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Http;
}

namespace kavo {

class ImageDatabase;

// Downloads the images its database asks for, one at a time in request order, through the
// engine's HTTP with its limits, and hands each picture to the database to keep.
//
// A reply that is not a PNG or JPEG picture, is larger than the cap, or does not decode is
// dropped and logged; it is not retried now, but a later request queues it again. A URL whose
// image name is not acceptable (see ImageFileName) is never fetched.
//
// The database and the HTTP service must outlive it. Main thread only.
class ImageDownloader final : public engine::Component {
  public:
    // Icons are small: a reply above this many bytes is not one.
    static constexpr size_t kDefaultMaxBytes = 1024 * 1024;

    ImageDownloader(ImageDatabase& database, engine::Http& http,
                    size_t maxBytes = kDefaultMaxBytes);

    // Queues the URL unless it is empty, not acceptable, already kept or already queued.
    void DownloadImage(std::string_view url);
    // The image name of the URL; empty when it gives no acceptable name.
    static std::string ExtractFileNameFromURL(std::string_view url);

    bool IsDownloading() const { return _isDownloading; }
    size_t Queued() const { return _urlsToDownload.size(); }

  protected:
    // Empties the queue, initialises the database and serves its requests from now on.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Routine CoroutineDownloadImages();
    // The picture of a reply, or null with the reason in `error`.
    std::shared_ptr<engine::PixelBuffer> ImageOf(std::string_view body, std::string& error) const;
    void StartDownloads();

    ImageDatabase& _database;
    engine::Http& _http;
    size_t _maxBytes;
    std::deque<std::string> _urlsToDownload;
    bool _isDownloading = false;
    bool _started = false;
    engine::RoutineHandle _routine{};
};

}  // namespace kavo
