#pragma once

#include <vector>

#include "engine/core/Random.h"
#include "engine/ui/Theme.h"
#include "platform/ui/widgets/IDisplayCutout.h"
#include "platform/ui/widgets/UISettings.h"

namespace engine {
class Button;
class Canvas;
class InputField;
class RectTransform;
class Scene;
class ScrollList;
class UIRoot;
}  // namespace engine

namespace kavo {
class BlockStack;
class ButtonBlueWithSpinner;
class ButtonMenu;
class ButtonTerms;
class CutoutResize;
class Dot;
class InputFieldPassword;
class KeyboardDummy;
class KeyboardSlide;
class SlideHorizontal;
class SlideVertical;
}  // namespace kavo

namespace gallery {

// A display cutout of a height the gallery is told (0 on the desktop by default).
class FixedCutout final : public kavo::IDisplayCutout {
  public:
    float FirstCutoutHeightPixels() const override { return heightPixels; }
    float heightPixels = 0.0f;
};

// The platform's widgets page of the gallery: what tools and tests reach for, and what the
// widgets read. Everything it points to belongs to the scene; the values here must outlive it.
struct WidgetHandles {
    engine::Theme theme;
    kavo::UISettings settings;
    FixedCutout cutout;
    engine::Random random{11};

    engine::Canvas* canvas = nullptr;
    engine::Button* backButton = nullptr;
    engine::Button* busyButton = nullptr;
    kavo::ButtonBlueWithSpinner* busy = nullptr;
    std::vector<kavo::ButtonMenu*> menu;
    std::vector<kavo::ButtonTerms*> tabs;
    engine::InputField* email = nullptr;
    engine::InputField* password = nullptr;
    kavo::InputFieldPassword* passwordField = nullptr;
    engine::Button* revealButton = nullptr;
    engine::Button* keyboardButton = nullptr;
    kavo::KeyboardDummy* keyboard = nullptr;
    kavo::KeyboardSlide* keyboardSlide = nullptr;
    kavo::CutoutResize* inset = nullptr;
    kavo::SlideHorizontal* pages = nullptr;
    kavo::SlideVertical* drawer = nullptr;
    engine::Button* drawerHeader = nullptr;
    engine::ScrollList* list = nullptr;
    std::vector<kavo::Dot*> dots;
    kavo::BlockStack* blocks = nullptr;
};

// Builds the widgets page on a canvas of its own, hidden until shown. `h.theme` and
// `h.settings` must be set first.
void BuildWidgetsPage(engine::Scene& scene, engine::UIRoot& ui, WidgetHandles& h);

}  // namespace gallery
