/*
 * Turns text and numbers into base64 cipher text and back, deriving the cipher key and IV from two
 * key texts on every call. Encrypting goes from decimal text, for numbers, through AES-CBC to
 * base64, and decrypting takes those steps in reverse. The number functions are thin layers over
 * the text versions, so there is one cipher path to maintain. Failures travel up as results, with
 * prefixes that tell which stage refused.
 */
#include "engine/services/Encryption.h"

#include "engine/services/StorageNumberText.h"
#include "engine/services/TextEncoding.h"

namespace engine {
namespace {

struct CipherKeys {
    Encryption::Bytes16 key;
    Encryption::Bytes16 iv;
};

// Both texts go through the same conversion, and the first failure ends the call. The prefix tells
// whether key1 ("storage key") or key2 ("storage salt") was at fault. Swapping the two would make
// existing stored values unreadable.
Result<CipherKeys> MakeKeys(std::string_view key1, std::string_view key2) {
    auto key = Encryption::ConvertTo128BitsString(key1);
    if (!key)
        return Failure{"storage key: " + key.Error()};
    auto iv = Encryption::ConvertTo128BitsString(key2);
    if (!iv)
        return Failure{"storage salt: " + iv.Error()};
    return CipherKeys{key.Value(), iv.Value()};
}

// T appears only in the return type, so callers must name it, while Parse is deduced. A decipher
// error passes through unchanged; typeName is used only when the text deciphers but does not
// parse.
template <class T, class Parse>
Result<T> DecryptNumber(std::string_view key1, std::string_view key2, std::string_view input,
                        Parse parse, const char* typeName) {
    auto plain = Encryption::Decrypt(key1, key2, input);
    if (!plain)
        return Failure{plain.Error()};
    auto value = parse(plain.Value());
    if (!value)
        return Failure{std::string("the deciphered text is not ") + typeName};
    return *value;
}

// T selects the Format overload. Its text result then selects the text overload of Encrypt, so the
// number overloads do not call themselves.
template <class T>
Result<std::string> EncryptNumber(std::string_view key1, std::string_view key2, T number) {
    return Encryption::Encrypt(key1, key2, StorageNumberText::Format(number));
}

}  // namespace

Result<Encryption::Bytes16> Encryption::ConvertTo128BitsString(std::string_view input) {
    // An empty text would leave no units to repeat, and the modulo below would divide by zero.
    if (input.empty())
        return Failure{"the key text is empty"};
    auto units = TextEncoding::ToUtf16(input);
    if (!units)
        return Failure{"the key text is not valid UTF-8"};
    const std::u16string& text = *units;
    Bytes16 bytes{};
    // The index wraps around a short text: "abc" supplies a, b, c, a, b, c, a, b. Units are
    // counted, not characters, so one outside the basic plane takes two of the eight places.
    for (size_t i = 0; i < 8; ++i) {
        char16_t unit = text[i % text.size()];
        // The low byte goes first whatever the machine's byte order: "A" (U+0041) gives 0x41,
        // 0x00. Changing this order would change every derived key.
        bytes[2 * i] = static_cast<uint8_t>(unit & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(unit >> 8);
    }
    return bytes;
}

Result<std::string> Encryption::Encrypt(std::string_view key1, std::string_view key2,
                                        std::string_view input) {
    auto keys = MakeKeys(key1, key2);
    if (!keys)
        return Failure{keys.Error()};
    return Base64::Encode(Aes128Cbc::Encrypt(keys.Value().key, keys.Value().iv, input));
}

Result<std::string> Encryption::Encrypt(std::string_view key1, std::string_view key2,
                                        int32_t number) {
    return EncryptNumber(key1, key2, number);
}
Result<std::string> Encryption::Encrypt(std::string_view key1, std::string_view key2,
                                        int64_t number) {
    return EncryptNumber(key1, key2, number);
}
Result<std::string> Encryption::Encrypt(std::string_view key1, std::string_view key2,
                                        float number) {
    return EncryptNumber(key1, key2, number);
}
Result<std::string> Encryption::Encrypt(std::string_view key1, std::string_view key2,
                                        double number) {
    return EncryptNumber(key1, key2, number);
}

// Undoes Encrypt from the outside in. The messages separate text that is not base64 from bytes
// that do not decipher.
Result<std::string> Encryption::Decrypt(std::string_view key1, std::string_view key2,
                                        std::string_view base64Input) {
    auto keys = MakeKeys(key1, key2);
    if (!keys)
        return Failure{keys.Error()};
    auto cipher = Base64::Decode(base64Input);
    if (!cipher)
        return Failure{"not a stored value: " + cipher.Error()};
    auto plain = Aes128Cbc::Decrypt(keys.Value().key, keys.Value().iv, cipher.Value());
    if (!plain)
        return Failure{"the stored value does not decipher: " + plain.Error()};
    return TextEncoding::DecodeBytes(plain.Value());
}

// The stored form records no number type, just decimal text, so 5 stored as an int32_t can also be
// read with DecryptLong.
Result<int32_t> Encryption::DecryptInt(std::string_view key1, std::string_view key2,
                                       std::string_view base64Input) {
    return DecryptNumber<int32_t>(key1, key2, base64Input, StorageNumberText::ParseInt,
                                  "a 32-bit integer");
}
Result<int64_t> Encryption::DecryptLong(std::string_view key1, std::string_view key2,
                                        std::string_view base64Input) {
    return DecryptNumber<int64_t>(key1, key2, base64Input, StorageNumberText::ParseLong,
                                  "a 64-bit integer");
}
Result<float> Encryption::DecryptFloat(std::string_view key1, std::string_view key2,
                                       std::string_view base64Input) {
    return DecryptNumber<float>(key1, key2, base64Input, StorageNumberText::ParseFloat, "a float");
}
Result<double> Encryption::DecryptDouble(std::string_view key1, std::string_view key2,
                                         std::string_view base64Input) {
    return DecryptNumber<double>(key1, key2, base64Input, StorageNumberText::ParseDouble,
                                 "a double");
}

// With key "hp", "hp_QUJD" becomes "QUJD". Standard base64 has no "_", so no mark can lie within
// the encoded data.
std::string Encryption::StripKeyMarks(std::string_view stored, std::string_view key) {
    std::string mark(key);
    mark.push_back('_');
    std::string out;
    out.reserve(stored.size());
    size_t pos = 0;
    while (true) {
        // The mark holds at least "_", even for an empty key, so each hit moves pos forward and
        // the loop ends. The search stays on the original text: a mark formed by joining the
        // pieces around a removed one is kept.
        size_t hit = stored.find(mark, pos);
        if (hit == std::string_view::npos)
            break;
        out.append(stored.substr(pos, hit - pos));
        pos = hit + mark.size();
    }
    // Copies what follows the last mark, or the whole text when there was none.
    out.append(stored.substr(pos));
    return out;
}

}  // namespace engine
