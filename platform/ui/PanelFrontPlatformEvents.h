#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "platform/ui/PanelPlatformEvents.h"

namespace kavo {

class PanelFront;

// The front overlay's handler. The platform button opens the platform once the automatic
// sign-in has had its answer and the app's version is accepted; the pause button pauses the
// game. A verification status heard while the game is shown fetches the account and opens
// the platform where the account's state leads.
class PanelFrontPlatformEvents : public PanelPlatformEvents {
  public:
    // What the handler asks of the platform; each may be left empty.
    struct Links {
        std::function<bool()> autoLoginComplete;  // empty: no sign-in manager, go ahead
        std::function<bool()> versionCheck;       // empty: no system manager, go ahead
        std::function<void()> pauseClicked;       // the facade's CallOnPauseButtonClicked
    };

    // The overlay must outlive the handler.
    PanelFrontPlatformEvents(PanelFront& front, Links links)
        : _panelFront(front), _links(std::move(links)) {}

    void ButtonPressedPlatform();
    void ButtonPressedPause();
    void OnEmailVerificationStatus(bool verified);
    bool UserPressedPlatform() const { return _userPressedPlatform; }

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnGetUserDataSuccess(const std::string& response);
    void OnGetUserDataFailure(const std::string& response);

    PanelFront& _panelFront;
    Links _links;
    bool _userPressedPlatform = false;
    engine::EventToken _status{};
    bool _listening = false;
};

}  // namespace kavo
