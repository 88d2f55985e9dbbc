#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/services/Aes128Cbc.h"
#include "engine/services/Base64.h"
#include "engine/services/BinaryObjectSerializer.h"
#include "engine/services/Prefs.h"
#include "engine/services/Result.h"

namespace engine {

// The storage cipher: AES-128 in CBC mode with PKCS#7 padding, the key formed from the text
// key1 and the IV from the text key2 (the same IV for every message), over the UTF-8 bytes of
// the plain text; the stored form is standard base64. Equal plain texts therefore give equal
// stored texts, and the empty text gives a 24-character stored text.
//
// Every operation is a pure function of its arguments (the two serialised-object operations
// aside, which work on the given store) and keeps no state, so calls may nest freely.
// Failures are returned, never thrown.
class Encryption {
  public:
    using Bytes16 = Aes128Cbc::Key;

    // The base64 cipher text of `input`. Fails for an empty key text.
    static Result<std::string> Encrypt(std::string_view key1, std::string_view key2,
                                       std::string_view input);
    // Encrypt of the number's stored decimal text (see StorageNumberText).
    static Result<std::string> Encrypt(std::string_view key1, std::string_view key2,
                                       int32_t number);
    static Result<std::string> Encrypt(std::string_view key1, std::string_view key2,
                                       int64_t number);
    static Result<std::string> Encrypt(std::string_view key1, std::string_view key2, float number);
    static Result<std::string> Encrypt(std::string_view key1, std::string_view key2, double number);

    // The plain text. Fails when the input is not strict base64, not a whole non-empty number
    // of cipher blocks, or its padding does not check out (a wrong key gives that too), or
    // for an empty key text.
    static Result<std::string> Decrypt(std::string_view key1, std::string_view key2,
                                       std::string_view base64Input);
    // Decrypt, then the text read as that number type; also fails when it does not read
    // (the empty text included).
    static Result<int32_t> DecryptInt(std::string_view key1, std::string_view key2,
                                      std::string_view base64Input);
    static Result<int64_t> DecryptLong(std::string_view key1, std::string_view key2,
                                       std::string_view base64Input);
    static Result<float> DecryptFloat(std::string_view key1, std::string_view key2,
                                      std::string_view base64Input);
    static Result<double> DecryptDouble(std::string_view key1, std::string_view key2,
                                        std::string_view base64Input);

    // 16 bytes from a key text: its first 8 UTF-16 characters (a shorter text repeated from
    // its start until there are 8) as UTF-16 little-endian code units. Fails for an empty
    // text or one that is not valid UTF-8.
    static Result<Bytes16> ConvertTo128BitsString(std::string_view input);

    // Stores under `key` the text key + "_" + base64 of the value's binary serialisation
    // (see BinaryObjectSerializer). Nothing is enciphered. False when the store refused.
    template <class T>
    static bool SaveSerializeObject(Prefs& prefs, const T& obj, std::string_view key);

    // The value stored by SaveSerializeObject, or T's default value when the key is absent or
    // empty. A value that does not decode or deserialise is deleted from the store and T's
    // default value is returned: this reader recovers from damaged data by itself.
    template <class T>
    static T LoadSerializeObject(Prefs& prefs, std::string_view key);

  private:
    // The stored text with every occurrence of key + "_" removed.
    static std::string StripKeyMarks(std::string_view stored, std::string_view key);
};

template <class T>
bool Encryption::SaveSerializeObject(Prefs& prefs, const T& obj, std::string_view key) {
    std::string stored(key);
    stored.append("_").append(Base64::Encode(BinaryObjectSerializer::Serialize(obj)));
    return prefs.SetString(key, stored);
}

template <class T>
T Encryption::LoadSerializeObject(Prefs& prefs, std::string_view key) {
    std::string stored = prefs.GetString(key, "");
    if (stored.empty())
        return T{};
    auto bytes = Base64::Decode(StripKeyMarks(stored, key));
    if (bytes.Ok()) {
        T value{};
        if (BinaryObjectSerializer::Deserialize(bytes.Value(), value))
            return value;
    }
    prefs.DeleteKey(key);
    return T{};
}

}  // namespace engine
