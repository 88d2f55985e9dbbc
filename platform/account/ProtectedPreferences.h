#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/services/Prefs.h"
#include "engine/services/StorageKeys.h"

namespace kavo {

// The protected preferences: values kept in the preference store as storage-cipher text of
// their decimal or plain text.
//
// A stored value that cannot be deciphered or parsed is treated as absent: it is logged once
// (the key's name only, never its value), the default is used, and the next write replaces
// it. So a damaged preference never stops the app from starting.
//
// Holds references to the store and the keys; both must outlive it. Main thread only.
class ProtectedPreferences {
  public:
    ProtectedPreferences(engine::Prefs& prefs, const engine::StorageKeys& keys)
        : _prefs(&prefs), _keys(&keys) {}

    // The deciphered text, or nothing when the key is absent, empty or damaged.
    std::optional<std::string> ReadText(std::string_view key) const;
    // The deciphered number, or `defaultValue` when the key is absent, empty or damaged.
    int32_t ReadInt(std::string_view key, int32_t defaultValue) const;
    int64_t ReadLong(std::string_view key, int64_t defaultValue) const;

    // Enciphers and stores; false when the store refused (the reason is logged there).
    bool WriteText(std::string_view key, std::string_view value);
    bool WriteInt(std::string_view key, int32_t value);
    bool WriteLong(std::string_view key, int64_t value);
    // Stores the cipher text of the empty text; the key stays present.
    bool Clear(std::string_view key) { return WriteText(key, ""); }

    engine::Prefs& Store() const { return *_prefs; }
    const engine::StorageKeys& Keys() const { return *_keys; }

  private:
    // The stored cipher text, or nothing when absent or empty.
    std::optional<std::string> Stored(std::string_view key) const;
    void ReportDamaged(std::string_view key, std::string_view why) const;
    bool Write(std::string_view key, std::string_view plain);

    engine::Prefs* _prefs;
    const engine::StorageKeys* _keys;
    // Keys already reported as damaged, so each is logged once.
    mutable std::set<std::string, std::less<>> _reported;
};

}  // namespace kavo
