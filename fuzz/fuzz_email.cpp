// The e-mail matcher against a regular expression of the same rule, run by PCRE2 as a
// reference on short inputs (a backtracking engine cannot be trusted with long ones, which
// is why the product does not use one).
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/core/EmailAddressMatcher.h"
#include "platform/core/TextUnits.h"

namespace {

// Letters are written out in both cases instead of asking for caseless matching, which in
// Unicode mode would also fold characters such as the Kelvin sign into "k".
constexpr const char* kPattern =
    "^(?!\\.)(\"([^\"\\r\\\\]|\\\\[\"\\r\\\\])*\"|([-a-zA-Z0-9!#$%&'*+/=?^_`{|}~]|(?<!\\.)\\.)+)"
    "(?<!\\.)@[a-zA-Z0-9][\\p{L}\\p{Mn}\\p{Nd}\\p{Pc}\\.-]*[a-zA-Z0-9]\\.[a-zA-Z][a-zA-Z\\.]*[a-zA-"
    "Z]\\z";

pcre2_code* Compile() {
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kPattern), PCRE2_ZERO_TERMINATED,
                                     PCRE2_UTF | PCRE2_UCP, &error, &offset, nullptr);
    if (code == nullptr)
        std::abort();
    return code;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static pcre2_code* const code = Compile();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool matched = kavo::EmailAddressMatcher::Matches(text);
    if (size > 512 || !kavo::TextUnits::IsValidUtf8(text))
        return 0;

    pcre2_match_data* match = pcre2_match_data_create_from_pattern(code, nullptr);
    const int rc = pcre2_match(code, data, size, 0, 0, match, nullptr);
    pcre2_match_data_free(match);
    if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT)
        return 0;
    const bool expected = rc > 0;
    if (expected != matched) {
        std::fprintf(stderr, "matcher says %d, reference says %d\n", matched, expected);
        std::abort();
    }
    return 0;
}
