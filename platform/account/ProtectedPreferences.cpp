/*
 * Reads and writes preferences as cipher text, turning anything unreadable into an absent value.
 * The reads share one path: Stored fetches the text, Encryption deciphers it with both keys, and a
 * failure goes to ReportDamaged before the fallback is returned. The writes all end in Write,
 * which also clears the damage mark that ReportDamaged keeps for the key.
 */
#include "platform/account/ProtectedPreferences.h"

#include "engine/core/Log.h"
#include "engine/services/Encryption.h"
#include "engine/services/StorageNumberText.h"

namespace kavo {

std::optional<std::string> ProtectedPreferences::Stored(std::string_view key) const {
    std::string stored = _prefs->GetString(key, "");
    // The store's fallback is also the empty text, so an absent key and an empty entry look alike
    // here and neither is reported as damaged.
    if (stored.empty())
        return std::nullopt;
    return stored;
}

void ProtectedPreferences::ReportDamaged(std::string_view key, std::string_view why) const {
    // Reads may repeat often; three reads of one damaged key log a single warning.
    if (_reported.find(key) != _reported.end())
        return;
    _reported.emplace(key);
    engine::Log::Warning("Preference " + std::string(key) +
                         " is damaged and is read as absent: " + std::string(why));
}

std::optional<std::string> ProtectedPreferences::ReadText(std::string_view key) const {
    auto stored = Stored(key);
    if (!stored)
        return std::nullopt;
    auto plain = engine::Encryption::Decrypt(_keys->key1, _keys->key2, *stored);
    if (!plain) {
        ReportDamaged(key, plain.Error());
        return std::nullopt;
    }
    return std::move(plain).Value();
}

int32_t ProtectedPreferences::ReadInt(std::string_view key, int32_t defaultValue) const {
    auto stored = Stored(key);
    if (!stored)
        return defaultValue;
    auto value = engine::Encryption::DecryptInt(_keys->key1, _keys->key2, *stored);
    if (!value) {
        ReportDamaged(key, value.Error());
        return defaultValue;
    }
    return value.Value();
}

int64_t ProtectedPreferences::ReadLong(std::string_view key, int64_t defaultValue) const {
    auto stored = Stored(key);
    if (!stored)
        return defaultValue;
    auto value = engine::Encryption::DecryptLong(_keys->key1, _keys->key2, *stored);
    if (!value) {
        ReportDamaged(key, value.Error());
        return defaultValue;
    }
    return value.Value();
}

// The mark is cleared before enciphering, so even a failed write lets the next damaged read warn
// again.
bool ProtectedPreferences::Write(std::string_view key, std::string_view plain) {
    // A damaged value that is replaced is news again if it is ever damaged again.
    if (auto it = _reported.find(key); it != _reported.end())
        _reported.erase(it);
    auto cipher = engine::Encryption::Encrypt(_keys->key1, _keys->key2, plain);
    // Returning here leaves the previous stored value in place.
    if (!cipher) {
        engine::Log::Error("Preference " + std::string(key) + " not stored: " + cipher.Error());
        return false;
    }
    return _prefs->SetString(key, cipher.Value());
}

bool ProtectedPreferences::WriteText(std::string_view key, std::string_view value) {
    return Write(key, value);
}

bool ProtectedPreferences::WriteInt(std::string_view key, int32_t value) {
    // The number travels as text, so 42 is enciphered as "42", the form ReadInt parses back.
    return Write(key, engine::StorageNumberText::Format(value));
}

bool ProtectedPreferences::WriteLong(std::string_view key, int64_t value) {
    return Write(key, engine::StorageNumberText::Format(value));
}

}  // namespace kavo
