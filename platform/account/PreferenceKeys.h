#pragma once

#include <span>
#include <string_view>

namespace kavo {

// How a preference's value is kept in the store.
enum class PreferenceForm {
    EncryptedInt,   // cipher text of a 32-bit integer's decimal text
    EncryptedLong,  // cipher text of a 64-bit integer's decimal text
    EncryptedText,  // cipher text of a text
    PlainInt,       // the store's own integer entry
};

// One row of the preference layout on the device.
struct PreferenceKey {
    std::string_view key;       // the key, or the prefix when isPrefix
    std::string_view constant;  // the name of its constant, or "" when it has none
    PreferenceForm form;
    std::string_view
        defaultValue;  // the value read when absent; "" for text keys that load nothing
    bool isPrefix;     // the key is this text followed by a variable part
    bool isSecret;     // holds a credential: shown only on explicit request
};

// The complete set of preference keys the system uses. Nothing else is ever stored, apart
// from values saved with Encryption::SaveSerializeObject under a caller's own key.
class PreferenceKeys {
  public:
    static std::span<const PreferenceKey> All();
    // The row that describes `key` (an exact key, else the longest matching prefix), or null.
    static const PreferenceKey* Find(std::string_view key);
    // "encrypted int", "encrypted 64-bit int", "encrypted text" or "plain int".
    static std::string_view FormName(PreferenceForm form);
};

}  // namespace kavo
