#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextMeasurer.h"

namespace engine {
class RectTransform;
class Scene;
}  // namespace engine

namespace Numbrawl {

// The small steps the scene's prefab functions are made of: UI objects placed in their
// parent, pictures, labels and glow lights. Holds references only; the scene and the asset
// folder path must outlive it.
class PrefabKit {
  public:
    PrefabKit(engine::Scene& scene, std::string assetFolder);

    engine::Scene& scene() const { return _scene; }

    // A UI object covering its parent.
    engine::RectTransform& Fill(const std::string& name, engine::RectTransform& parent);
    // A UI object of `size` whose centre sits at `position` from the anchor point of the
    // parent (fractions: (0.5, 1) is the middle of the top edge).
    engine::RectTransform& Place(const std::string& name, engine::RectTransform& parent,
                                 engine::Vector2 anchor, engine::Vector2 size,
                                 engine::Vector2 position);
    // The same, centred on the parent's centre.
    engine::RectTransform& Centre(const std::string& name, engine::RectTransform& parent,
                                  engine::Vector2 size, engine::Vector2 position = {});

    engine::Image& Picture(engine::RectTransform& rt, engine::SpritePtr sprite, engine::Color color,
                           engine::Image::Type type = engine::Image::Type::Simple);
    engine::Text& Label(engine::RectTransform& rt, const std::string& text, float fontSize,
                        engine::FontFace face, engine::Color color,
                        engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
    // A soft additive light of `diameter` UI units centred in `parent`; it catches no touches.
    engine::Image& Light(const std::string& name, engine::RectTransform& parent, float diameter,
                         engine::Color color);

    // A picture file of the game's art folder ("brain.svg").
    engine::SpritePtr Art(const std::string& file) const;

  private:
    engine::Scene& _scene;
    std::string _assetFolder;
};

}  // namespace Numbrawl
