#pragma once

#include <memory>
#include <string>

#include "platform/ui/PopUp.h"

namespace engine {
class Button;
class Image;
class InputField;
class Text;
struct PixelBuffer;
}  // namespace engine

namespace kavo {

class PanelKit;

// Deleting the account: the player types the code shown in a picture. A code is good for
// DEFAULT_TIME_UNTIL_NEXT_CODE seconds on this side; the countdown shows how long is left,
// and once it has run out the delete button fetches a new picture instead of deleting.
class PopUpDeleteAccount : public PopUp {
  public:
    static constexpr float DEFAULT_TIME_UNTIL_NEXT_CODE = 115.0f;

    struct View {
        engine::Image* imageCaptcha = nullptr;
        engine::InputField* inputCode = nullptr;
        engine::Text* textTimer = nullptr;
        engine::Button* buttonDelete = nullptr;
        engine::Button* close = nullptr;
    };

    PopUpTypes PopUpType() const override { return PopUpTypes::DeleteAccount; }
    static PopUpDeleteAccount& Build(PanelKit& k);
    const View& GetView() const { return _view; }

    float timeUntilNextCode() const { return _timeUntilNextCode; }
    // The typed code, or "" without an input.
    std::string inputCodeText() const;
    // Shows a newly fetched picture, fitted into the picture's box, and restarts the count.
    void ShowCaptcha(std::shared_ptr<const engine::PixelBuffer> picture);

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    void ShowTimer();

    View _view;
    float _timeUntilNextCode = DEFAULT_TIME_UNTIL_NEXT_CODE;
    float _boxWidth = 0, _boxHeight = 0;
};

}  // namespace kavo
