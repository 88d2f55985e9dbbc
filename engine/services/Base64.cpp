/*
 * Turns bytes into base64 text and back, three bytes to four characters, by packing each group
 * into a 24-bit number and cutting that into pieces of the other size. Encode picks characters
 * from kAlphabet, and Decode uses a table built from the same string at compile time, so the two
 * always agree. Decode stops at the first fault and returns a Failure without the bytes read so
 * far.
 */
#include "engine/services/Base64.h"

#include <array>

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kInvalid = 0xff;

// Entries start as invalid and only the 64 alphabet characters are filled in. "=" therefore stays
// invalid, which is how Decode refuses padding in the middle of a text.
constexpr std::array<uint8_t, 256> MakeDecodeTable() {
    std::array<uint8_t, 256> table{};
    for (auto& v : table)
        v = kInvalid;
    for (uint8_t i = 0; i < 64; ++i)
        table[static_cast<uint8_t>(kAlphabet[i])] = i;
    return table;
}
constexpr std::array<uint8_t, 256> kDecode = MakeDecodeTable();

Failure BadCharacter(size_t position, char c) {
    // Only visible ASCII is quoted; a line feed is shown as "byte 10".
    std::string shown = (c >= 0x21 && c <= 0x7e)
                            ? std::string("'") + c + "'"
                            : "byte " + std::to_string(static_cast<uint8_t>(c));
    return Failure{"base64 text has " + shown + " at position " + std::to_string(position)};
}

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
    std::string out;
    // The exact length, rounded up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    size_t rest = bytes.size() - i;
    if (rest == 1) {
        // Eight bits fill one character and part of a second, whose low four bits stay zero: "M"
        // (0x4D) gives 19 and 16, so "TQ==".
        uint32_t v = uint32_t{bytes[i]} << 16;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.append("==");
    } else if (rest == 2) {
        uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back('=');
    }
    return out;
}

std::string Base64::Encode(std::string_view bytes) {
    return Encode(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

Result<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return Failure{"base64 text of " + std::to_string(text.size()) +
                       " characters is not a multiple of four"};
    }
    size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        // The text is not empty and its length is a multiple of four, so a second-last character
        // exists.
        padding = (text[text.size() - 2] == '=') ? 2 : 1;
    }
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    size_t dataChars = text.size() - padding;
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            size_t pos = i + k;
            // Padding counts as six zero bits, which keeps the bytes of a short group in their
            // usual places in v.
            if (pos >= dataChars) {
                v <<= 6;
                continue;
            }
            uint8_t d = kDecode[static_cast<uint8_t>(text[pos])];
            if (d == kInvalid)
                return BadCharacter(pos, text[pos]);
            v = (v << 6) | d;
        }
        out.push_back(static_cast<uint8_t>(v >> 16));
        if (i + 4 < text.size() || padding < 2)
            out.push_back(static_cast<uint8_t>(v >> 8));
        if (i + 4 < text.size() || padding < 1)
            out.push_back(static_cast<uint8_t>(v));
        // Bits below the last byte must be zero, or several texts would decode to the same bytes.
        // "TQ==" gives 0x4D0000 and passes; "TR==" gives 0x4D1000 and is refused.
        if (i + 4 >= text.size() &&
            ((padding == 1 && (v & 0xff) != 0) || (padding == 2 && (v & 0xffff) != 0))) {
            return Failure{"base64 text has non-zero bits after its last byte"};
        }
    }
    return out;
}

}  // namespace engine
