/*
 * Answers preference calls straight from a PrefEntries map, turning its null, for an absent key or
 * an entry of the other kind, into the caller's default.
 */
#include "engine/services/MemoryPrefs.h"

namespace engine {

std::string MemoryPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = entries_.FindString(key);
    return value ? *value : std::string(defaultValue);
}

int32_t MemoryPrefs::GetInt(std::string_view key, int32_t defaultValue) const {
    const int32_t* value = entries_.FindInt(key);
    return value ? *value : defaultValue;
}

bool MemoryPrefs::SetString(std::string_view key, std::string_view value) {
    // The string is built explicitly because a string_view does not convert to the variant by
    // itself.
    entries_.Set(key, std::string(value));
    return true;
}

bool MemoryPrefs::SetInt(std::string_view key, int32_t value) {
    entries_.Set(key, value);
    return true;
}

bool MemoryPrefs::DeleteKey(std::string_view key) {
    // Erase ignores an absent key, so deleting one also reports success.
    entries_.Erase(key);
    return true;
}

bool MemoryPrefs::DeleteAll() {
    entries_.Clear();
    return true;
}

}  // namespace engine
