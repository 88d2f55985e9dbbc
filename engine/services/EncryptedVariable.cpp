/*
 * Keeps one typed value as cipher text, with an empty cipher text standing for no value. A write
 * first brings the text into the standard form of the holder's type and then enciphers it; a read
 * checks that a value exists and deciphers it anew on each call. Keys are reached through the
 * stored pointer at the time of each call.
 */
#include "engine/services/EncryptedVariable.h"

#include "engine/services/Encryption.h"
#include "engine/services/StorageNumberText.h"

namespace engine {
namespace {

constexpr const char* kNoValue = "the holder has no value yet";

// Parsing and formatting again gives equal numbers one spelling, so "007" in an INT holder becomes
// "7". An unreadable text comes back empty, which Encrypt takes as a refusal.
template <class Parse>
std::string Reformat(std::string_view value, Parse parse) {
    auto number = parse(value);
    return number ? StorageNumberText::Format(*number) : std::string();
}

}  // namespace

std::string EncryptedVariable::Normalised(std::string_view value) const {
    // With no default case, a compiler that checks enum switches can point out a newly added type.
    switch (_type) {
        case ENCRYPTTYPE::DOUBLE:
            return Reformat(value, StorageNumberText::ParseDouble);
        case ENCRYPTTYPE::FLOAT:
            return Reformat(value, StorageNumberText::ParseFloat);
        case ENCRYPTTYPE::INT:
            return Reformat(value, StorageNumberText::ParseInt);
        case ENCRYPTTYPE::LONG:
            return Reformat(value, StorageNumberText::ParseLong);
        case ENCRYPTTYPE::STRING:
            return std::string(value);
        case ENCRYPTTYPE::NONE:
            break;
    }
    return {};
}

void EncryptedVariable::Encrypt(std::string_view value) {
    if (value.empty())
        return;
    std::string text = Normalised(value);
    // Reached by a number text that does not parse and by every value given to a NONE holder; the
    // old cipher text stays.
    if (text.empty())
        return;
    auto cipher = Encryption::Encrypt(_keys->key1, _keys->key2, text);
    // Only an empty key text fails here, which the settings never let through; the holder
    // then keeps what it had.
    if (cipher)
        _encryptedVariable = std::move(cipher).Value();
}

Result<std::string> EncryptedVariable::GetDecrypted() const {
    if (!HasValue())
        return Failure{kNoValue};
    return Encryption::Decrypt(_keys->key1, _keys->key2, _encryptedVariable);
}

// The parse follows the getter, not the holder's type, so a STRING holder with "12" reads as 12
// here.
Result<int32_t> EncryptedVariable::GetDecryptedInt() const {
    if (!HasValue())
        return Failure{kNoValue};
    return Encryption::DecryptInt(_keys->key1, _keys->key2, _encryptedVariable);
}

Result<int64_t> EncryptedVariable::GetDecryptedLong() const {
    if (!HasValue())
        return Failure{kNoValue};
    return Encryption::DecryptLong(_keys->key1, _keys->key2, _encryptedVariable);
}

Result<float> EncryptedVariable::GetDecryptedFloat() const {
    if (!HasValue())
        return Failure{kNoValue};
    return Encryption::DecryptFloat(_keys->key1, _keys->key2, _encryptedVariable);
}

Result<double> EncryptedVariable::GetDecryptedDouble() const {
    if (!HasValue())
        return Failure{kNoValue};
    return Encryption::DecryptDouble(_keys->key1, _keys->key2, _encryptedVariable);
}

}  // namespace engine
