#pragma once

#include <array>

#include "tools/gallery/GalleryWidgets.h"

namespace engine {
class Button;
class GameObject;
class Canvas;
class InputField;
class ParticleSystem;
class RectTransform;
class Scene;
class ScrollRect;
class Text;
class Toggle;
class UIRoot;
}  // namespace engine

namespace gallery {

using namespace engine;  // the gallery shows the engine's widgets

class GalleryTerms;
class GalleryTicker;

// The widgets of the gallery that tools and tests reach for. All belong to the scene.
struct GalleryHandles {
    Canvas* canvas = nullptr;
    Button* languageButton = nullptr;
    Button* playButton = nullptr;
    Button* busyButton = nullptr;
    Toggle* soundToggle = nullptr;
    Toggle* musicToggle = nullptr;
    Toggle* historyTab = nullptr;
    InputField* email = nullptr;
    InputField* password = nullptr;
    Button* revealButton = nullptr;
    Text* richText = nullptr;
    Text* subtitle = nullptr;
    ScrollRect* history = nullptr;
    ScrollRect* languages = nullptr;
    ParticleSystem* sparks = nullptr;
    GalleryTicker* ticker = nullptr;
    std::array<Text*, 12> sentences{};  // in the order of LanguageSamples()
    int playClicks = 0;
    int linkClicks = 0;
    Button* widgetsButton = nullptr;  // opens the platform's widgets page
    GameObject* galleryRoot = nullptr;
    WidgetHandles widgets;  // the platform's widgets page
};

// Shows the platform's widgets page (or the engine's widgets again).
void ShowWidgetsPage(GalleryHandles& handles, bool show);

// Builds the gallery: every widget of the engine's UI on one canvas, styled as the game's
// panels are, and the sample sentence in all twelve languages; and, on a second canvas shown
// by its widgets button, every widget of the platform, built with the UI builder from the
// shipped theme and UI settings. `handles` is filled in
// and updated by the widgets' handlers (click counts), so it must outlive the scene's objects.
void BuildGallery(Scene& scene, UIRoot& ui, GalleryTerms& terms, GalleryHandles& handles);

}  // namespace gallery
