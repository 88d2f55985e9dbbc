#pragma once

namespace kavo {

// What the device says of its on-screen keyboard. On the desktop there is none; a phone's
// backend measures the keyboard's window against the visible display frame.
class ISoftKeyboard {
  public:
    virtual ~ISoftKeyboard() = default;
    virtual bool IsVisible() const = 0;
    // The part of the screen's height the keyboard covers, 0 to 1; with `includeInput`, the
    // keyboard's own input line counts too.
    virtual float ViewportHeight(bool includeInput) const = 0;
};

// The desktop's answer: no on-screen keyboard.
class DesktopSoftKeyboard final : public ISoftKeyboard {
  public:
    bool IsVisible() const override { return false; }
    float ViewportHeight(bool) const override { return 0.0f; }
};

}  // namespace kavo
