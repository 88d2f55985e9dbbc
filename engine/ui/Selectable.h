#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

// Base of widgets that react to the pointer: it tracks hover and press and shows the state
// on a target graphic (a colour tint that fades, and an optional press scale).
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
  public:
    enum class State : uint8_t { Normal, Highlighted, Pressed, Disabled };

    struct ColorBlock {
        Color normal = Color::White();
        Color highlighted{0.94f, 0.94f, 0.94f, 1.0f};
        Color pressed{0.80f, 0.80f, 0.80f, 1.0f};
        Color disabled{0.80f, 0.80f, 0.80f, 0.5f};
        float fadeDuration = 0.08f;
    };

    // Whether it reacts; false also when a canvas group above it is not interactable.
    bool IsInteractable() const;
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);

    // The graphic that shows the state; null: none. Not owned; it must be on this object or
    // below it.
    Graphic* targetGraphic() const { return target_; }
    void SetTargetGraphic(Graphic* graphic) { target_ = graphic; }
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& colors) { colors_ = colors; }
    // Scale of the object while pressed (1: none).
    void SetPressScale(float scale) { pressScale_ = scale; }

    State CurrentState() const;
    bool IsPressed() const { return pressed_; }
    bool IsHovered() const { return hovered_; }

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Shows the current state at once (no fade).
    void ApplyStateNow();

  private:
    Color TargetTint() const;

    bool interactable_ = true;
    Graphic* target_ = nullptr;
    ColorBlock colors_;
    float pressScale_ = 1.0f;
    bool pressed_ = false;
    bool hovered_ = false;
    Color shownTint_ = Color::White();
    Vector3 restScale_{1, 1, 1};
    bool scaled_ = false;
};

}  // namespace engine
