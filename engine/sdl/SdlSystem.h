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

    // Ends the process now, with `status`, instead of by returning from main: SDL is shut
    // down (it gives back a changed display mode and the sound device), the standard streams
    // are flushed, and nothing else is torn down. For a program whose stores write every
    // change through as it happens, so that only memory would be freed: thousands of scene
    // objects, textures and fonts one by one, and the libraries' exit clean-up, which the
    // system does at once. Under AddressSanitizer its leak check runs first, on what is still
    // reachable then.
    [[noreturn]] void EndProcess(int status);

  private:
    bool ok_ = false;
    bool audio_ = false;
    bool ttf_ = false;
    std::string error_;
};

}  // namespace engine
