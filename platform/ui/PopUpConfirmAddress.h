#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/PopUp.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace kavo {

class PanelKit;

// Asks the player to confirm a wallet address before a payout: the message by term, the
// address as typed. Confirming runs the callback; the second button only hides the pop-up.
class PopUpConfirmAddress : public PopUp {
  public:
    struct View {
        engine::Text* message = nullptr;
        engine::Text* address = nullptr;
        engine::Text* okLabel = nullptr;
        engine::Button* ok = nullptr;
        engine::Text* closeLabel = nullptr;
        engine::Button* close = nullptr;
    };

    PopUpTypes PopUpType() const override { return PopUpTypes::ConfirmAddress; }
    static PopUpConfirmAddress& Build(PanelKit& k);
    void SetView(View view);
    const View& GetView() const { return _view; }

    void SetInfo(std::string address, std::string_view messageLocalizationTerm,
                 std::function<void()> callback);
    void ButtonPressedOk();
    void ButtonPressedClose();

  private:
    View _view;
    std::function<void()> _callback;
};

}  // namespace kavo
