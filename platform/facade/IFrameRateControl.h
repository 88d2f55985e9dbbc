#pragma once

namespace kavo {

// The app's frame rate and the screen's, as the window layer knows them.
class IFrameRateControl {
  public:
    virtual ~IFrameRateControl() = default;

    // Frames per second the app aims for.
    virtual int TargetFrameRate() const = 0;
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
    // The refresh rate of the screen's current mode; 0 when unknown.
    virtual int ScreenRefreshRate() const = 0;
};

}  // namespace kavo
