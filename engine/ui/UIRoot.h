#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/TermSource.h"
#include "engine/ui/TextMeasurer.h"

namespace engine {

class Canvas;
class DrawList;
class EventSystem;
class GameObject;
class Graphic;

// The UI of one window: its canvases, its screen size, its event system, the term source
// that labels bound to a localisation term read, and the measurer that text layout uses.
// The app owns it; it must outlive every canvas and widget created with it. The term source
// and the measurer are borrowed: they must outlive the root, or be reset to null first.
class UIRoot {
  public:
    UIRoot();
    ~UIRoot();
    UIRoot(const UIRoot&) = delete;
    UIRoot& operator=(const UIRoot&) = delete;

    // The window's drawable size in pixels; canvases re-fit themselves.
    void SetScreenSize(Vector2 pixels);
    Vector2 ScreenSize() const { return screen_; }

    // Null: labels bound to a term show the term itself, and the language is "en".
    void SetTermSource(ITermSource* source);
    ITermSource* TermSource() const { return terms_; }
    // The current language code: the term source's, or "en".
    const std::string& LanguageCode() const;
    // Changes whenever the language or the term source changes; labels re-read their terms.
    uint64_t TermVersion() const { return termVersion_; }

    // Null: texts measure nothing (zero widths) and draw nothing.
    void SetTextMeasurer(ITextMeasurer* measurer);
    ITextMeasurer* TextMeasurer() const { return measurer_; }
    // Changes when the measurer changes; text layouts made with another measurer are redone.
    uint64_t MeasurerVersion() const { return measurerVersion_; }

    EventSystem& Events() { return *events_; }

    // Enabled canvases in drawing order (bottom first).
    const std::vector<Canvas*>& Canvases() const { return canvases_; }

    // Lays out every canvas: content size fitters and layout groups. Call once a frame before
    // drawing (the backend does); hit tests use the layout of the last call.
    void Layout();
    // Appends the frame's drawing of every canvas, bottom first.
    void BuildDrawList(DrawList& list);

    // Graphics under a screen point that catch hits, top-most first (reverse drawing order),
    // honouring masks, canvas groups and canvases without an input receiver.
    std::vector<Graphic*> HitTest(Vector2 screen) const;

    // Canvas bookkeeping (Canvas calls these).
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    void SortCanvases();

  private:
    Vector2 screen_{1080.0f, 1920.0f};
    ITermSource* terms_ = nullptr;
    EventToken languageToken_ = 0;
    uint64_t termVersion_ = 1;
    ITextMeasurer* measurer_ = nullptr;
    uint64_t measurerVersion_ = 1;
    std::unique_ptr<EventSystem> events_;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> registration_;  // in order of registration, for stable sorting
};

}  // namespace engine
