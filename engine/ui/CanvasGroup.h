#pragma once

#include "engine/core/Component.h"

namespace engine {

// Controls a whole subtree at once: an alpha that multiplies down the tree, whether its
// elements catch pointer hits, and whether its widgets react.
class CanvasGroup final : public Component {
  public:
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    // When false, nothing below catches pointer hits: they go to what lies underneath.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    // When false, widgets below ignore input and show their disabled look.
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // When true, groups above this one do not affect it.
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

    // Whether widgets on `object` may react: every enabled group from it upwards (up to one
    // that ignores its parents) is interactable.
    static bool AllowsInteraction(const GameObject& object);

  private:
    float alpha_ = 1.0f;
    bool blocksRaycasts_ = true;
    bool interactable_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
