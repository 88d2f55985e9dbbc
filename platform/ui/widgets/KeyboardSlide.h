#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
}

namespace kavo {

class IAnalyticEvents;
class ISoftKeyboard;
struct UISettings;

// Lifts a panel's content above the on-screen keyboard, so that the field being typed in
// stays in sight: each frame the content moves towards the height that keeps the bottom of
// the chosen target KeyboardOffset units above the keyboard, at most KeyboardSpeed content
// heights a second. It reports each appearance and disappearance of the keyboard once
// ("keyboard_open", "keyboard_closed"). Switched off or inactive, the content returns to
// rest. The settings, the keyboard source, the content, the targets and the analytics
// (optional) must outlive it; the targets are below the content.
class KeyboardSlide final : public engine::Component {
  public:
    KeyboardSlide(const UISettings& settings, const ISoftKeyboard& keyboard,
                  engine::RectTransform& content, std::vector<engine::RectTransform*> targets);

    void SetAnalytics(IAnalyticEvents* analytics) { _analytics = analytics; }
    // Which target to keep in sight (the e-mail or the password field, say); an index out of
    // range keeps none.
    void SetTargetIndex(int index) { _indexTarget = index; }
    // The keyboard's height in content units, as last seen.
    float LastRecordedHeight() const { return _lastRecordedHeight; }

  protected:
    void Update() override;
    void OnDisable() override;

  private:
    const UISettings& _settings;
    const ISoftKeyboard& _keyboard;
    engine::RectTransform& _rectTransform;
    std::vector<engine::RectTransform*> _rectsTarget;
    IAnalyticEvents* _analytics = nullptr;
    int _indexTarget = -1;
    float _lastRecordedHeight = 0.0f;
};

}  // namespace kavo
