#include "platform/ui/PopUp.h"

#include "engine/core/AsciiText.h"
#include "engine/core/GameObject.h"

namespace kavo {

void PopUp::Open() {
    ++_openCount;
    gameObject().SetActive(true);
    OnPopUpOpen.Invoke(this);
}

void PopUp::Close() {
    // A second close (two taps in one frame) must not report a second closing.
    if (!IsOpen())
        return;
    gameObject().SetActive(false);
    OnPopUpClose.Invoke(this);
}

std::string PopUp::PopUpEventName() const {
    return engine::ToLowerAscii(PopUpTypesName(PopUpType()));
}

bool PopUp::IsOpen() const {
    return gameObject().activeSelf() && !gameObject().IsDestroyed();
}

}  // namespace kavo
