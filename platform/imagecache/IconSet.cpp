/*
 * Keeps a local copy of the image database's pictures and answers icon lookups from it. Attach
 * fills the copy and subscribes to changes, which replace it before the owner's callback runs, so
 * that callback already sees the new icons.
 */
#include "platform/imagecache/IconSet.h"

#include <string>
#include <utility>

#include "platform/imagecache/ImageFileName.h"

namespace kavo {

IconSet::IconSet(ImageDatabase* imageDatabase, engine::SpritePtr defaultIcon)
    : _imageDatabase(imageDatabase), _defaultIcon(std::move(defaultIcon)) {}

IconSet::~IconSet() {
    // The subscribed callback captures this object, so it must be removed before the object goes.
    // Token 0 means not subscribed.
    if (_imageDatabase != nullptr && _listening != 0)
        _imageDatabase->ImagesUpdatedHandler.Unsubscribe(_listening);
}

bool IconSet::Attach(const engine::Component& owner, std::function<void()> onImagesUpdated) {
    _images.clear();
    if (_imageDatabase == nullptr)
        return false;
    _imageDatabase->Initialize(owner);
    if (_listening != 0)
        _imageDatabase->ImagesUpdatedHandler.Unsubscribe(_listening);
    _listening = _imageDatabase->ImagesUpdatedHandler.Subscribe(
        [this,
         onImagesUpdated = std::move(onImagesUpdated)](const ImageDatabase::ImageMap& images) {
            SetImages(images);
            if (onImagesUpdated)
                onImagesUpdated();
        });
    // The subscription reports only later changes, so the present pictures are read directly.
    _images = _imageDatabase->Images();
    return true;
}

void IconSet::Request(std::string_view url) const {
    if (_imageDatabase != nullptr)
        _imageDatabase->RequestDownload(url);
}

engine::SpritePtr IconSet::For(std::string_view url) const {
    const auto found = _images.find(ImageFileName::FromUrl(url));
    return found != _images.end() ? found->second : _defaultIcon;
}

}  // namespace kavo
