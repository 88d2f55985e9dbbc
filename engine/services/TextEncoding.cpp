/*
 * Converts text between encodings with ICU. ToUtf16 is strict and rejects malformed input, while
 * DecodeBytes is lenient: it picks the encoding from a leading byte-order mark, strips the mark,
 * and sends the rest to RepairUtf8 or FromCharset, which substitute what they cannot read.
 */
#include "engine/services/TextEncoding.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <memory>
#include <vector>

namespace engine {
namespace {

// Input shorter than the mark does not match, which also keeps the loop within the bytes.
bool StartsWith(std::span<const uint8_t> bytes, std::initializer_list<uint8_t> mark) {
    if (bytes.size() < mark.size())
        return false;
    size_t i = 0;
    for (uint8_t b : mark) {
        if (bytes[i++] != b)
            return false;
    }
    return true;
}

// Valid UTF-8 with every malformed sequence replaced by U+FFFD.
std::string RepairUtf8(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size());
    const auto length = static_cast<int32_t>(bytes.size());
    int32_t i = 0;
    while (i < length) {
        int32_t start = i;
        UChar32 c = 0;
        // U8_NEXT moves i past the sequence it read, at least one byte, so the loop always ends.
        // It sets c below zero for a malformed sequence: the bytes 41 FF 42 come out as "A",
        // U+FFFD, "B".
        U8_NEXT(bytes.data(), i, length, c);
        if (c < 0) {
            out.append("\xEF\xBF\xBD");
        } else {
            // A valid sequence is copied as its original bytes, from start up to the new i, with
            // no need to encode it again.
            out.append(reinterpret_cast<const char*>(bytes.data() + start),
                       static_cast<size_t>(i - start));
        }
    }
    return out;
}

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// Bytes in `charset` as UTF-8, through ICU's converters (which substitute U+FFFD).
std::string FromCharset(const char* charset, std::span<const uint8_t> bytes) {
    if (bytes.empty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterCloser> from(ucnv_open(charset, &status));
    if (U_FAILURE(status))
        return {};
    std::unique_ptr<UConverter, ConverterCloser> to(ucnv_open("UTF-8", &status));
    if (U_FAILURE(status))
        return {};
    // UTF-8 needs at most 3 bytes for each UTF-16 unit and 4 for each UTF-32 unit, so twice
    // the input plus a little always fits.
    std::string out(bytes.size() * 2 + 8, '\0');
    char* target = out.data();
    const char* source = reinterpret_cast<const char*>(bytes.data());
    // ICU supplies its own pivot buffer when the pivot pointers are null, which it allows only
    // with the flush flag set. That flag also marks the input as complete, so a unit cut off at
    // the end is handled and not held back for more data.
    ucnv_convertEx(to.get(), from.get(), &target, out.data() + out.size(), &source,
                   source + bytes.size(), nullptr, nullptr, nullptr, nullptr, true, true, &status);
    if (U_FAILURE(status))
        return {};
    // The converter has moved target past the last byte written; the rest of the oversized buffer
    // is cut off.
    out.resize(static_cast<size_t>(target - out.data()));
    return out;
}

}  // namespace

// Works in two passes: the first measures the result, the second fills a string of exactly that
// size. A two-byte "é" needs one unit, and a four-byte emoji needs two, a surrogate pair.
std::optional<std::u16string> TextEncoding::ToUtf16(std::string_view text) {
    if (text.empty())
        return std::u16string();
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed = 0;
    u_strFromUTF8(nullptr, 0, &needed, text.data(), static_cast<int32_t>(text.size()), &status);
    // Measuring with no buffer normally ends in the overflow error, so that one is expected.
    // Another failure here means malformed input.
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return std::nullopt;
    std::u16string out(static_cast<size_t>(needed), u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF8(out.data(), needed, nullptr, text.data(), static_cast<int32_t>(text.size()),
                  &status);
    // A result that exactly fills the buffer leaves no room for a terminator. ICU reports that as
    // a warning, which U_FAILURE does not count.
    if (U_FAILURE(status))
        return std::nullopt;
    return out;
}

std::string TextEncoding::DecodeBytes(std::span<const uint8_t> bytes) {
    // The longer marks first: the UTF-32 little-endian mark begins with the UTF-16 one.
    if (StartsWith(bytes, {0xFF, 0xFE, 0x00, 0x00}))
        return FromCharset("UTF-32LE", bytes.subspan(4));
    if (StartsWith(bytes, {0x00, 0x00, 0xFE, 0xFF}))
        return FromCharset("UTF-32BE", bytes.subspan(4));
    if (StartsWith(bytes, {0xEF, 0xBB, 0xBF}))
        return RepairUtf8(bytes.subspan(3));
    // Reached only after the UTF-32 test, so FF FE 41 00 is read as UTF-16 and gives "A".
    if (StartsWith(bytes, {0xFF, 0xFE}))
        return FromCharset("UTF-16LE", bytes.subspan(2));
    if (StartsWith(bytes, {0xFE, 0xFF}))
        return FromCharset("UTF-16BE", bytes.subspan(2));
    return RepairUtf8(bytes);
}

}  // namespace engine
