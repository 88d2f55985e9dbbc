/*
 * Builds UI pieces in two steps: a rectangle is created under a parent, then a picture or label
 * component is added to that rectangle's object. Centre goes through Place, and Light chains
 * Centre and Picture, so a change to one of those reaches the lights too. The returned references
 * let callers adjust a piece further.
 */
#include "game/PrefabKit.h"

#include <memory>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Material.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"

namespace Numbrawl {

// The folder string is moved into the kit's own member, while the scene is kept as a reference.
PrefabKit::PrefabKit(engine::Scene& scene, std::string assetFolder)
    : _scene(scene), _assetFolder(std::move(assetFolder)) {}

engine::RectTransform& PrefabKit::Fill(const std::string& name, engine::RectTransform& parent) {
    auto& rt = engine::RectTransform::Create(_scene, name, &parent);
    rt.Stretch();
    return rt;
}

engine::RectTransform& PrefabKit::Place(const std::string& name, engine::RectTransform& parent,
                                        engine::Vector2 anchor, engine::Vector2 size,
                                        engine::Vector2 position) {
    auto& rt = engine::RectTransform::Create(_scene, name, &parent);
    // With both anchors on one point the rectangle does not stretch with its parent, so the size
    // delta is its full size.
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

engine::RectTransform& PrefabKit::Centre(const std::string& name, engine::RectTransform& parent,
                                         engine::Vector2 size, engine::Vector2 position) {
    return Place(name, parent, {0.5f, 0.5f}, size, position);
}

engine::Image& PrefabKit::Picture(engine::RectTransform& rt, engine::SpritePtr sprite,
                                  engine::Color color, engine::Image::Type type) {
    auto& image = rt.gameObject().AddComponent<engine::Image>();
    image.SetSprite(std::move(sprite));
    image.SetColor(color);
    image.SetType(type);
    // Touches pass through to what lies behind, so a caller that wants a touchable picture must
    // switch this back on.
    image.SetRaycastTarget(false);
    return image;
}

engine::Text& PrefabKit::Label(engine::RectTransform& rt, const std::string& text, float fontSize,
                               engine::FontFace face, engine::Color color,
                               engine::TextAnchor alignment) {
    auto& label = rt.gameObject().AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetFace(face);
    label.SetColor(color);
    label.SetAlignment(alignment);
    label.SetWrap(false);
    label.SetRaycastTarget(false);
    return label;
}

engine::Image& PrefabKit::Light(const std::string& name, engine::RectTransform& parent,
                                float diameter, engine::Color color) {
    auto& rt = Centre(name, parent, {diameter, diameter});
    auto& image = Picture(rt, engine::ProceduralSprites::Glow(256), color);
    // Each light gets a material of its own, so altering one leaves the others as they are.
    image.SetMaterial(std::make_shared<engine::Material>("glow", engine::BlendMode::Additive));
    return image;
}

engine::SpritePtr PrefabKit::Art(const std::string& file) const {
    // The separators are added here: folder "assets" and file "brain.svg" give
    // "assets/art/brain.svg".
    return engine::Sprite::FromFile(_assetFolder + "/art/" + file);
}

}  // namespace Numbrawl
