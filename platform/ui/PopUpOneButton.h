#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/facade/POPUP_TYPE.h"
#include "platform/ui/PopUp.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace kavo {

class PanelKit;

// A message with one button. The button runs the callback, then hides the pop-up; the
// callback is forgotten when the pop-up hides, and both texts are cleared when it shows.
class PopUpOneButton : public PopUp {
  public:
    using TextCallback = std::function<void(const std::string&)>;

    // The handles the pop-up, its handler and the test loop share; the labels and the
    // button live on the pop-up's own objects.
    struct View {
        engine::Text* message = nullptr;
        engine::Text* buttonLabel = nullptr;
        engine::Button* button = nullptr;
    };

    PopUpTypes PopUpType() const override { return PopUpTypes::OneButton; }
    // The message card with its button, hidden.
    static PopUpOneButton& Build(PanelKit& k);

    // Wires the button; called once by the pop-up's builder.
    void SetView(View view);
    const View& GetView() const { return _view; }

    // Plain form: the kind's message from the catalogue, button "ok_btn".
    void Open(POPUP_TYPE popupType, TextCallback callbackBtn1);
    // Message and button by term, placeholders filled from `subStrings`.
    void Open(POPUP_TYPE popupType, std::string_view messageLocalizationTerm,
              const std::vector<std::string>& subStrings, std::string_view okBtnLocalizationTerm,
              TextCallback callbackBtn1);
    // A ready message text; the kind is recorded as NONE whatever `popupType` says.
    void Open(POPUP_TYPE popupType, std::string messageStr, std::string_view okBtnLocalizationTerm,
              TextCallback callbackBtn1);
    using PopUp::Open;

    // The button: the callback (with the empty text), then hidden. When the callback asked
    // for this pop-up again, the new message stays shown.
    void Close() override;
    // The kind in lower case ("no_internet"), or "onebutton" for NONE.
    std::string PopUpEventName() const override;
    POPUP_TYPE Kind() const { return _popUpType; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    View _view;
    TextCallback _callbackBtn1;
    POPUP_TYPE _popUpType = POPUP_TYPE::NONE;
};

}  // namespace kavo
