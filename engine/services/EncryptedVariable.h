#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/services/ENCRYPTTYPE.h"
#include "engine/services/Result.h"
#include "engine/services/StorageKeys.h"

namespace engine {

// A value holder that keeps its value only as storage-cipher text, so that values such as
// scores, play time and SDK keys never sit in memory as plain values. Every read deciphers.
//
// The holder keeps a reference to the storage keys, which must outlive it (the app's one
// StorageKeys lives as long as the app). It starts without a value, holds one from its
// first accepted Encrypt on, and never returns to holding none.
class EncryptedVariable {
  public:
    EncryptedVariable(ENCRYPTTYPE type, const StorageKeys& keys) : _type(type), _keys(&keys) {}

    // Stores a new value, given as text. A number holder keeps the value's stored decimal text
    // (leading zeros dropped, a float rounded to 7 significant digits) and ignores a text that
    // does not read as its type; a text holder keeps the text. The empty text, and every value
    // given to a NONE holder, leave the holder unchanged.
    void Encrypt(std::string_view value);

    // The kept cipher text ("" while the holder has no value).
    const std::string& GetEncryptedString() const { return _encryptedVariable; }
    // The deciphered text; fails while the holder has no value.
    Result<std::string> GetDecrypted() const;
    // The deciphered text read as that type, whatever the holder's own type.
    Result<int32_t> GetDecryptedInt() const;
    Result<int64_t> GetDecryptedLong() const;
    Result<float> GetDecryptedFloat() const;
    Result<double> GetDecryptedDouble() const;

    bool HasValue() const { return !_encryptedVariable.empty(); }
    ENCRYPTTYPE Type() const { return _type; }

  private:
    // The value's stored text for this holder's type, or "" when it does not read.
    std::string Normalised(std::string_view value) const;

    ENCRYPTTYPE _type;
    std::string _encryptedVariable;
    const StorageKeys* _keys;
};

}  // namespace engine
