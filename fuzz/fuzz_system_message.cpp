// Multilingual messages of the back end: any text, in any of the languages.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/DataHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static constexpr std::array<std::string_view, 13> kCodes = {
        "zh-CN", "zh-TW", "en", "fr", "de-DE", "it-IT", "ja", "ko", "pt", "ru", "es", "th", "xx"};
    if (size == 0)
        return 0;
    const std::string_view code = kCodes[data[0] % kCodes.size()];
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string output = "stale";
    const bool ok = kavo::DataHelper::ValidateAndTranslateSystemMessage(input, output, code);
    // A refusal never leaves a text behind.
    if (!ok && !output.empty())
        std::abort();
    return 0;
}
