#pragma once

#include <functional>
#include <string>

#include "platform/ui/PopUp.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace kavo {

class PanelKit;

// The forced update: the app is older than the back end accepts. Its one button opens the
// app's store page and hides the pop-up. While it is shown the platform stays marked open
// (the game is not told the platform closed), so the game waits behind it.
class PopUpUpdateApp : public PopUp {
  public:
    struct View {
        engine::Text* title = nullptr;
        engine::Text* message = nullptr;
        engine::Text* buttonLabel = nullptr;
        engine::Button* update = nullptr;
    };
    // Opens the store page of the app; false when the system refused.
    using StoreOpener = std::function<bool()>;

    PopUpTypes PopUpType() const override { return PopUpTypes::UpdateApp; }
    static PopUpUpdateApp& Build(PanelKit& k);
    void SetView(View view);
    const View& GetView() const { return _view; }
    // Null: the button only hides the pop-up.
    void SetStoreOpener(StoreOpener opener) { _openStore = std::move(opener); }

    void ButtonPressedUpdate();

  private:
    View _view;
    StoreOpener _openStore;
};

}  // namespace kavo
