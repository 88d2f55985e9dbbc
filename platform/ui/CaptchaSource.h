#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Http;
struct PixelBuffer;
}  // namespace engine

namespace kavo {

class NetworkHelper;

// Where the account-deletion pop-up gets its picture code: the back end's picture, fetched
// with the signed headers every request carries, and the decoder that turns its bytes into
// pixels. Everything referred to must outlive the pop-up's handler; a source without an HTTP
// client fetches nothing.
struct CaptchaSource {
    engine::Http* http = nullptr;
    const NetworkHelper* networkHelper = nullptr;
    std::string url;                        // the picture code's address
    std::function<std::string()> uniqueID;  // the device's identifier
    // Pixels of a picture, or null with a reason in `error`.
    using Decode = std::function<std::shared_ptr<engine::PixelBuffer>(const std::string& bytes,
                                                                      std::string* error)>;
    Decode decode;  // empty: the picture is fetched (the code is made) but not shown
};

}  // namespace kavo
