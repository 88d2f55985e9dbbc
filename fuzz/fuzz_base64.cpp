// The strict base64 decoder: every accepted text has exactly one meaning, so encoding what
// it decoded must give the text back.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/services/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto decoded = engine::Base64::Decode(text);
    if (decoded.Ok()) {
        if (engine::Base64::Encode(decoded.Value()) != text)
            std::abort();
    } else if (decoded.Error().empty()) {
        std::abort();
    }
    // And the other way: any bytes survive a round trip.
    auto back = engine::Base64::Decode(engine::Base64::Encode(text));
    if (!back.Ok() || std::string_view(reinterpret_cast<const char*>(back.Value().data()),
                                       back.Value().size()) != text) {
        std::abort();
    }
    return 0;
}
