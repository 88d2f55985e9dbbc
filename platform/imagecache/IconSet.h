#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/ui/Sprite.h"
#include "platform/imagecache/ImageDatabase.h"

namespace engine {
class Component;
}

namespace kavo {

// The icons an inventory gives its items: the image database's pictures by image name, kept
// up to date as downloads arrive, and a default icon for an image that is not (yet) there.
// Each inventory keeps its own rules on top (when to refresh, what an item without an icon
// URL shows).
//
// The image database (may be null: default icons only) must outlive it; it stops listening to
// the database when destroyed. Main thread only.
class IconSet {
  public:
    IconSet(ImageDatabase* imageDatabase, engine::SpritePtr defaultIcon);
    ~IconSet();
    IconSet(const IconSet&) = delete;
    IconSet& operator=(const IconSet&) = delete;

    // Forgets the pictures; then, with a database, initialises it with `owner`, takes its
    // pictures and calls `onImagesUpdated` after every later change of them. False without a
    // database. Attaching again replaces the earlier callback.
    bool Attach(const engine::Component& owner, std::function<void()> onImagesUpdated);
    // Replaces the pictures (the database's update).
    void SetImages(const ImageDatabase::ImageMap& images) { _images = images; }
    // Asks the database's downloader for the URL's image; nothing without a database.
    void Request(std::string_view url) const;
    // The picture of the URL's image, or the default icon.
    engine::SpritePtr For(std::string_view url) const;

  private:
    ImageDatabase* _imageDatabase;
    engine::SpritePtr _defaultIcon;
    ImageDatabase::ImageMap _images;
    engine::EventToken _listening = 0;
};

}  // namespace kavo
