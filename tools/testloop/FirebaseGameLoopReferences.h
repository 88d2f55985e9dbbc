#pragma once

#include <string>

#include "platform/facade/PanelTypes.h"
#include "platform/ui/PopUpTypes.h"
#include "tools/testloop/FirebaseGameLoopScript.h"

namespace engine {
class Component;
}

namespace kavo {
class Panel;
class PanelManager;
class PopUp;
class PopUpManager;
class ViewHandles;
}  // namespace kavo

namespace devtools {

// What the test loop touches, found on the screens as built: the panels in the panel
// manager's table and the pop-ups in the pop-up manager's, each asked for the handles its
// View declares (kavo::ViewHandles). Nothing here lists a screen's handles by hand.
//
// Everything is borrowed and must outlive the references; the front overlay is optional.
class FirebaseGameLoopReferences {
  public:
    FirebaseGameLoopReferences(const kavo::PanelManager& panels, const kavo::PopUpManager* popUps,
                               const kavo::ViewHandles* front = nullptr)
        : _panels(panels), _popUps(popUps), _front(front) {}

    kavo::Panel* PanelOf(kavo::PanelTypes type) const;
    kavo::PopUp* PopUpOf(kavo::PopUpTypes type) const;
    bool HasFront() const { return _front != nullptr; }
    // The handle `ref` names, or null when its screen or field is not there (or the field
    // was left empty).
    engine::Component* Find(const FirebaseGameLoopScript::Ref& ref) const;
    // How many entries the list field `ref.field` has (0 when there is none).
    int CountOf(const FirebaseGameLoopScript::Ref& ref) const;
    // Whether the screen `ref` points into is built.
    bool HasScreen(const FirebaseGameLoopScript::Ref& ref) const;
    // How many panels (the backdrop included) and pop-ups this build has.
    int PanelCount() const;
    int PopUpCount() const;

    const kavo::PanelManager& Panels() const { return _panels; }
    const kavo::PopUpManager* PopUps() const { return _popUps; }

  private:
    const kavo::ViewHandles* HandlesOf(const FirebaseGameLoopScript::Ref& ref) const;

    const kavo::PanelManager& _panels;
    const kavo::PopUpManager* _popUps;
    const kavo::ViewHandles* _front;
};

}  // namespace devtools
