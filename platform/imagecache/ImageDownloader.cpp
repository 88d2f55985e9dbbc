/*
 * Drains a queue of URLs with a single coroutine. DownloadImage appends to the queue and starts
 * the coroutine when none is running; each reply passes through ImageOf, and a good picture goes
 * to ImageDatabase::SaveImage. The URL being fetched stays at the front until its transfer is
 * finished, which lets DownloadImage recognise it as a duplicate and lets OnEnable fetch it again
 * after an interruption.
 */
#include "platform/imagecache/ImageDownloader.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/services/Http.h"
#include "platform/imagecache/ImageDatabase.h"
#include "platform/imagecache/ImageFileName.h"
#include "platform/imagecache/ImageHeader.h"

namespace kavo {

ImageDownloader::ImageDownloader(ImageDatabase& database, engine::Http& http, size_t maxBytes)
    : _database(database), _http(http), _maxBytes(maxBytes) {}

std::string ImageDownloader::ExtractFileNameFromURL(std::string_view url) {
    return ImageFileName::FromUrl(url);
}

void ImageDownloader::Start() {
    _urlsToDownload.clear();
    // The database loads its folder before this object is registered, so requests passed on by it
    // are already checked against the images on disk.
    _database.Initialize(*this);
    _database.SetDownloader(this);
    _started = true;
}

void ImageDownloader::OnEnable() {
    if (_started && !_urlsToDownload.empty())
        StartDownloads();
}

void ImageDownloader::OnDisable() {
    // The queue waits for the next enable; the transfer under way is dropped with its routine.
    StopRoutine(_routine);
    // A stopped coroutine never reaches its own reset, so without this IsDownloading would report
    // a transfer while the component is disabled.
    _isDownloading = false;
}

void ImageDownloader::OnDestroy() {
    // Another downloader may have registered since; its registration is left alone.
    if (_database.Downloader() == this)
        _database.SetDownloader(nullptr);
}

void ImageDownloader::DownloadImage(std::string_view url) {
    if (url.empty())
        return;
    const std::string name = ExtractFileNameFromURL(url);
    if (name.empty()) {
        engine::Log::Warning("An image URL without an acceptable file name is not fetched: " +
                             std::string(url));
        return;
    }
    // Duplicates are told by the whole URL, not by image name. Two URLs that differ only in their
    // query can both be queued, and SaveImage keeps the first to arrive.
    if (_database.HasSprite(name) ||
        std::find(_urlsToDownload.begin(), _urlsToDownload.end(), url) != _urlsToDownload.end())
        return;
    _urlsToDownload.emplace_back(url);
    // A running coroutine finds the new URL by itself when its loop comes round; a disabled
    // component leaves it for OnEnable.
    if (!_isDownloading && isActiveAndEnabled())
        StartDownloads();
}

void ImageDownloader::StartDownloads() {
    // Raised before the routine starts, so that it cannot overwrite the reset at the routine's
    // end.
    _isDownloading = true;
    _routine = StartRoutine(CoroutineDownloadImages());
}

std::shared_ptr<engine::PixelBuffer> ImageDownloader::ImageOf(std::string_view body,
                                                              std::string& error) const {
    // Checks run from cheapest to dearest: byte count, header, full decode. A body of exactly
    // _maxBytes passes.
    if (body.size() > _maxBytes) {
        error = "the reply of " + std::to_string(body.size()) + " bytes is larger than " +
                std::to_string(_maxBytes);
        return nullptr;
    }
    // Only PNG and JPEG are icons; anything else (a page, a script, a vector picture) and a
    // header declaring more pixels than an icon has are never handed to the decoder.
    const std::optional<ImageHeader::Size> size = ImageHeader::Dimensions(body);
    if (!size) {
        error = "the reply is not a PNG or JPEG picture";
        return nullptr;
    }
    if (size->width > ImageDatabase::kMaxSidePixels ||
        size->height > ImageDatabase::kMaxSidePixels) {
        error = "the picture of " + std::to_string(size->width) + " x " +
                std::to_string(size->height) + " pixels is not an icon";
        return nullptr;
    }
    std::shared_ptr<engine::PixelBuffer> image = _database.Codec().Decode(body, &error);
    if (image == nullptr && error.empty())
        error = "the picture does not decode";
    return image;
}

engine::Routine ImageDownloader::CoroutineDownloadImages() {
    while (!_urlsToDownload.empty()) {
        // A copy, because the queue can change while the coroutine is suspended and a reference to
        // the front could dangle.
        const std::string url = _urlsToDownload.front();
        engine::HttpRequest request;
        request.url = url;
        engine::HttpOperation www = _http.Send(std::move(request));
        co_await engine::WaitFor(www);
        std::string error;
        std::shared_ptr<engine::PixelBuffer> image;
        // Only status 200 is accepted; a 204 counts as a failure. The log prefers the transport's
        // own error text and falls back to one like "status 404".
        if (www.Result() != engine::HttpResultKind::Success || www.Status() != 200) {
            error = www.Error().empty() ? "status " + std::to_string(www.Status()) : www.Error();
        } else {
            image = ImageOf(www.Body(), error);
        }
        if (image != nullptr) {
            engine::Log::Info(
                "KAVOPlatform.ImageDownloading.Downloader.CoroutineDownloadImages::Success - "
                "url:  " +
                url);
            // Listeners run inside this call and may request more images; _isDownloading is still
            // true, so those are only appended to the queue.
            _database.SaveImage(ExtractFileNameFromURL(url), std::move(image));
        } else {
            engine::Log::Warning(
                "KAVOPlatform.ImageDownloading.Downloader.CoroutineDownloadImages::Fail - "
                "www.error:  " +
                error + ",  url:  " + url);
        }
        // Success and failure both remove the URL, so one bad address cannot block the rest. The
        // comparison guards against a queue that was emptied during the wait.
        if (!_urlsToDownload.empty() && _urlsToDownload.front() == url)
            _urlsToDownload.pop_front();
    }
    _isDownloading = false;
}

}  // namespace kavo
