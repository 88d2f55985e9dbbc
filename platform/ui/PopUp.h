#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "platform/ui/PopUpTypes.h"
#include "platform/ui/ViewHandles.h"

namespace kavo {

class PopUpManager;

// A modal window over the panels (or the game's front). Hidden (its object inactive) until
// opened and hidden again when closed; the manager hears both through the two events and
// blocks every panel while any pop-up is shown. One object per PopUpTypes member; the
// manager is set by Initialize at the manager's start and must outlive the pop-up.
class PopUp : public engine::Component {
  public:
    // Raised after the pop-up was shown or hidden.
    engine::Event<PopUp*> OnPopUpOpen;
    engine::Event<PopUp*> OnPopUpClose;

    virtual PopUpTypes PopUpType() const = 0;
    virtual void Initialize(PopUpManager* popUpManager) { _popUpManager = popUpManager; }
    // Shows the pop-up, then raises OnPopUpOpen (again when already shown: a repeated
    // request replaces what it shows).
    virtual void Open();
    // Hides the pop-up, then raises OnPopUpClose; nothing when it is not shown.
    virtual void Close();
    // The name analytics records its openings and closings under: the PopUpTypes member in
    // lower case ("updateapp").
    virtual std::string PopUpEventName() const;
    bool IsOpen() const;
    // The handles of the pop-up's View by field name (declared by the panel kit).
    ViewHandles& Handles() { return _handles; }
    const ViewHandles& Handles() const { return _handles; }

  protected:
    PopUpManager* _popUpManager = nullptr;
    // Bumps on every Open; a button handler that runs a callback checks it to know whether
    // the callback asked for this pop-up again.
    uint64_t _openCount = 0;

  private:
    ViewHandles _handles;
};

}  // namespace kavo
