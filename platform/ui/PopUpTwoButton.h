#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "platform/facade/POPUP_TYPE.h"
#include "platform/ui/PopUp.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace kavo {

class PanelKit;

// A question with two buttons: the first (its text set per question) and the second (its
// text authored, "cancel_btn"). Each runs its own callback, then hides the pop-up. The first
// is the green main action, or red where the question confirms what cannot be undone.
class PopUpTwoButton : public PopUp {
  public:
    using TextCallback = std::function<void(const std::string&)>;

    struct View {
        engine::Text* message = nullptr;
        engine::Text* okLabel = nullptr;
        engine::Button* ok = nullptr;
        engine::Text* closeLabel = nullptr;
        engine::Button* close = nullptr;
        // Repainted per question (green or red); none: the button keeps its look.
        engine::Image* okBackground = nullptr;
    };

    PopUpTypes PopUpType() const override { return PopUpTypes::TwoButton; }
    static PopUpTwoButton& Build(PanelKit& k);

    // Wires both buttons; called once by the pop-up's builder.
    void SetView(View view);
    const View& GetView() const { return _view; }

    void Open(POPUP_TYPE popupType, std::string_view messageLocalizationTerm,
              std::string_view okBtnLocalizationTerm, TextCallback callbackBtn1,
              TextCallback callbackBtn2);
    // The same, with the placeholders of the message filled from `subStrings`.
    void Open(POPUP_TYPE popupType, std::string_view messageLocalizationTerm,
              const std::vector<std::string>& subStrings, std::string_view okBtnLocalizationTerm,
              TextCallback callbackBtn1, TextCallback callbackBtn2);
    using PopUp::Open;

    void ButtonPressedOk();
    void ButtonPressedClose();
    // The kind in lower case, or "twobutton" for NONE.
    std::string PopUpEventName() const override;
    POPUP_TYPE Kind() const { return _popUpType; }

  private:
    // Runs one callback, then hides the pop-up unless the callback asked for it again.
    void Press(TextCallback callback);

    View _view;
    TextCallback _callbackBtn1;
    TextCallback _callbackBtn2;
    POPUP_TYPE _popUpType = POPUP_TYPE::NONE;
    // The first button's fills, from the theme it was built with.
    engine::Color _okFill;
    engine::Color _okDangerFill;
};

}  // namespace kavo
