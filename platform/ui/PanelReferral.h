#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "platform/ui/Panel.h"

namespace engine {
class Button;
class Device;
class Image;
class InputField;
class LayoutElement;
class Text;
}  // namespace engine

namespace kavo {

class PanelKit;
class SlideVertical;
class UserAccountData;

// The referral panel: the player's own code with copy and share, the tokens a referral brings,
// and the drawer where a friend's code is entered. A player whose referral is used or pending
// sees the reward row at once and the drawer closed.
class PanelReferral : public Panel {
  public:
    // What the panel shows that the facade knows. Each function may be empty (0, "").
    struct Info {
        std::function<int64_t()> refersOthersTokens;  // per friend the player brings
        std::function<int64_t()> referredTokens;      // what a referred friend gets
        std::string productName;
    };
    // The handles the panel, its handler and the test loop share.
    struct View {
        engine::Button* back = nullptr;
        engine::Text* code = nullptr;
        engine::Text* tokens = nullptr;  // "you get {0} tokens per friend"
        engine::Button* copy = nullptr;
        engine::Button* share = nullptr;
        engine::Text* copied = nullptr;  // the confirmation after copy or share
        engine::Image* reward = nullptr;
        engine::LayoutElement* rewardRow = nullptr;
        SlideVertical* drawer = nullptr;
        engine::Text* tokensSlide = nullptr;  // "get {0} tokens"
        engine::InputField* friendsCode = nullptr;
        engine::Button* claim = nullptr;
    };

    // `userData` and `device` (null: no account, no clipboard) must outlive the panel.
    PanelReferral(UserAccountData* userData, engine::Device* device, Info info)
        : _userData(userData), _device(device), _info(std::move(info)) {}
    PanelTypes PanelType() const override { return PanelTypes::Referral; }

    static PanelReferral& Build(PanelKit& k, UserAccountData* userData, engine::Device* device,
                                Info info);
    const View& GetView() const { return _view; }

    void Initialize(PanelManager* panelManager, const UISettings* settings,
                    PopUpManager* popUpManager) override;
    void Open(TransitionTypes type) override;
    void OpenComplete() override;
    void UpdateBlockInteractions() override;

    // The code as shown: its first four characters, "-", the rest, all in upper case.
    static std::string DisplayCode(std::string_view refCode);
    // "You've been invited to play {0}. You get {1} tokens, if you sign up and enter code {2}."
    static std::string ShareText(std::string_view productName, std::string_view tokens,
                                 std::string_view code);
    // Shows the player's own code (stored lower case) as DisplayCode makes it.
    void ShowCode(std::string_view refCode);
    // Shows the reward row growing in, then its picture fading in.
    void SetClaimed();
    // Numbers in the current language's groups ("n0").
    std::string FormatTokens(int64_t tokens) const;

  protected:
    void OnEnable() override;

  private:
    void Copy();
    void Share();
    engine::Routine GrowReward();
    engine::Routine FadeInReward();
    engine::Routine ShowConfirmation(std::string term);
    engine::Routine ShareAtEndOfFrame(std::string text);

    View _view;
    UserAccountData* _userData;
    engine::Device* _device;
    Info _info;
    engine::RoutineHandle _confirmation{};
};

}  // namespace kavo
