// The storage cipher's decrypt path, as the preference readers use it: any stored text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/services/Encryption.h"
#include "platform/core/TextUnits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr std::string_view k1 = "numbrawl-dev-k1";
    constexpr std::string_view k2 = "numbrawl-dev-iv2";
    const std::string_view stored(reinterpret_cast<const char*>(data), size);

    auto plain = engine::Encryption::Decrypt(k1, k2, stored);
    // What deciphers is always valid text.
    if (plain.Ok() && !kavo::TextUnits::IsValidUtf8(plain.Value()))
        std::abort();
    if (!plain.Ok() && plain.Error().empty())
        std::abort();
    (void)engine::Encryption::DecryptInt(k1, k2, stored);
    (void)engine::Encryption::DecryptLong(k1, k2, stored);
    (void)engine::Encryption::DecryptFloat(k1, k2, stored);
    (void)engine::Encryption::DecryptDouble(k1, k2, stored);

    // Raw bytes as plain text: whatever is enciphered deciphers (BOM and repair aside) and a
    // valid text comes back unchanged unless it starts with a byte-order mark.
    auto cipher = engine::Encryption::Encrypt(k1, k2, stored);
    if (!cipher.Ok())
        std::abort();
    auto back = engine::Encryption::Decrypt(k1, k2, cipher.Value());
    if (!back.Ok())
        std::abort();
    const bool bom =
        size >= 2 &&
        ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF) ||
         (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) ||
         (size >= 4 && data[0] == 0 && data[1] == 0 && data[2] == 0xFE && data[3] == 0xFF));
    if (!bom && kavo::TextUnits::IsValidUtf8(stored) && back.Value() != stored)
        std::abort();
    return 0;
}
