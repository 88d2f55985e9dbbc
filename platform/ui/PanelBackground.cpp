/*
 * Builds the backdrop by adding the panel component to the object that Ground returns.
 */
#include "platform/ui/PanelBackground.h"

#include "platform/ui/PanelKit.h"

namespace kavo {

PanelBackground& PanelBackground::Build(PanelKit& k) {
    auto& rt = k.Ground("PanelBackground");
    return rt.gameObject().AddComponent<PanelBackground>();
}

}  // namespace kavo
