#pragma once

#include <string>

namespace engine {

// SDL and SDL_ttf, started for the life of this object (SDL_image needs no start: see
// ImageLibrary).
// Make one before any other SDL object and destroy it last. Without a display, set
// SDL_VIDEODRIVER to "offscreen" or "dummy" first (useOffscreen does it when the variable
// is not set yet).
class SdlSystem {
  public:
    struct Options {
        bool video = true;
        bool audio = false;
        // Chooses SDL's dummy video and audio drivers and the software renderer unless the
        // environment already names drivers: for tests and screenshot tools.
        bool useOffscreen = false;
    };
    explicit SdlSystem(const Options& options);
    ~SdlSystem();
    SdlSystem(const SdlSystem&) = delete;
    SdlSystem& operator=(const SdlSystem&) = delete;

    bool Ok() const { return ok_; }
    // Why starting failed, when it did.
    const std::string& Error() const { return error_; }
    bool AudioOk() const { return audio_; }

  private:
    bool ok_ = false;
    bool audio_ = false;
    bool ttf_ = false;
    std::string error_;
};

}  // namespace engine
