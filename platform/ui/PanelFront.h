#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "platform/ui/IPanelFront.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class UIBuilder;
}  // namespace engine

namespace kavo {

class ButtonOpenPlatform;
class UserAccountData;
struct UISettings;

// The platform's overlay on the game screen: the platform button with the token counter
// (or "sign in") and the platform's pause button. It sits in the play screen's free room on
// the left, under the game's own pause button, clear of the score, the clock, the question
// and the answers. Hidden while the platform is shown.
class PanelFront final : public engine::Component, public IPanelFront {
  public:
    // What the overlay asks of the platform's state; each may be left empty (false).
    struct State {
        std::function<bool()> playingGame;
        std::function<bool()> appVersionOK;
    };
    struct View {
        ButtonOpenPlatform* buttonPlatform = nullptr;
        engine::Button* platform = nullptr;  // the platform button's tap
        engine::Button* pause = nullptr;
        std::vector<engine::Image*> imagesButtonBackground;
    };

    // Builds the overlay under `parent` (the front canvas). The settings, the account data
    // (may be null) and the formatter's culture must outlive it.
    static PanelFront& Build(engine::UIBuilder& ui, engine::RectTransform& parent,
                             const UISettings& settings, UserAccountData* userData,
                             std::function<std::string(int64_t)> formatTokens, State state);
    PanelFront(UserAccountData* userData, State state)
        : _userData(userData), _state(std::move(state)) {}
    const View& GetView() const { return _view; }

    // IPanelFront
    engine::GameObject& FrontObject() override { return gameObject(); }
    void UpdateNumbers() override;
    void ShowPauseButton() override;
    void HidePauseButton() override;
    void SetPlatformButtonColor(engine::Color color) override;
    void SetButtonColor(engine::Color color) { SetPlatformButtonColor(color); }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool SignedInAndAccepted() const;

    View _view;
    UserAccountData* _userData;
    State _state;
};

}  // namespace kavo
