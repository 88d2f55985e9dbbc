/*
 * Clamps a group's alpha to 0..1 and decides whether widgets may react by walking from an object
 * up through its parents.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = Mathf::Clamp01(alpha);
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (group == nullptr || !group->isActiveAndEnabled())
                continue;
            // Tested before the parent cut-off, so a non-interactable group still blocks when it
            // ignores the groups above.
            if (!group->interactable_)
                return false;
            if (group->ignoreParentGroups_)
                return true;
        }
    }
    return true;
}

}  // namespace engine
