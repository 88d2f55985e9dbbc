#pragma once

namespace kavo {

// What the device says of its display cutouts (the camera notch). On the desktop there are
// none; a phone's backend reads the first cutout the system reports.
class IDisplayCutout {
  public:
    virtual ~IDisplayCutout() = default;
    // Height in screen pixels of the first cutout, 0 without any.
    virtual float FirstCutoutHeightPixels() const = 0;
};

// The desktop's answer: no cutout.
class DesktopDisplayCutout final : public IDisplayCutout {
  public:
    float FirstCutoutHeightPixels() const override { return 0.0f; }
};

}  // namespace kavo
