#pragma once

#include <map>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/TermSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Utf8.h"

namespace engine::testing {

// Every character (code point) advances half the pixel size; lines are 1.25 sizes high.
class FixedMeasurer final : public ITextMeasurer {
  public:
    float MeasureWidth(const FontSpec& font, std::string_view text) override {
        ++calls;
        return static_cast<float>(utf8::CountCodePoints(text)) *
               static_cast<float>(font.pixelSize) * 0.5f;
    }
    FontMetrics Metrics(const FontSpec& font) override {
        float s = static_cast<float>(font.pixelSize);
        return {s, s * 0.25f, s * 1.25f};
    }
    int calls = 0;
};

// Terms per language, held in memory.
class MemoryTerms final : public ITermSource {
  public:
    std::map<std::string, std::map<std::string, std::string>> tables;  // language -> term -> text
    std::string language = "en";

    std::string TermText(std::string_view term) const override {
        for (const std::string& lang : {language, std::string("en")}) {
            auto t = tables.find(lang);
            if (t == tables.end())
                continue;
            auto it = t->second.find(std::string(term));
            if (it != t->second.end())
                return it->second;
        }
        return std::string(term);
    }
    const std::string& LanguageCode() const override { return language; }
    Event<>& LanguageChanged() override { return changed; }
    void Switch(std::string code) {
        language = std::move(code);
        changed.Invoke();
    }
    Event<> changed;
};

// A 1080 x 1920 window with one canvas that takes input, at scale 1: UI units are pixels and
// the canvas centre is the screen point (540, 960).
class UiFixture {
  public:
    UiFixture() {
        ui.SetTextMeasurer(&measurer);
        ui.SetScreenSize({1080, 1920});
        canvasRect = &RectTransform::Create(engine.GetScene(), "Canvas");
        canvas = &canvasRect->gameObject().AddComponent<Canvas>(ui);
        canvasRect->gameObject().AddComponent<GraphicRaycaster>();
    }

    // A centred box of `size` at `pos` from the parent's centre (the canvas when null), with
    // an image that takes hits: the builder's absolute placement, for tests of hit testing.
    RectTransform& Box(const std::string& name, RectTransform* parent, Vector2 size,
                       Vector2 pos = {}) {
        RectTransform& rt = kit.Centre(name, parent != nullptr ? *parent : *canvasRect, size, pos);
        kit.PictureOn(rt, nullptr, Color::White()).SetRaycastTarget(true);
        return rt;
    }

    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.StepFrame(1.0 / 64.0);
            ui.Layout();
        }
    }

    // Declared first: it outlives the canvases the engine's scene holds.
    UIRoot ui;
    FixedMeasurer measurer;
    FakeClock clock;
    Engine engine{clock};
    RectTransform* canvasRect = nullptr;
    Canvas* canvas = nullptr;
    Theme theme;
    UIBuilder kit{engine.GetScene(), theme};
};

}  // namespace engine::testing
