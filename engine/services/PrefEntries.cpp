/*
 * Keeps text and integer preferences in one hash map, so a key has a single entry whichever kind
 * it is. Look-ups take a string_view through the transparent hash and build no temporary string.
 * The typed finders return pointers into the map, to be used before that entry is set again or
 * erased.
 */
#include "engine/services/PrefEntries.h"

#include <algorithm>

namespace engine {

const std::string* PrefEntries::FindString(std::string_view key) const {
    auto it = entries_.find(key);
    // get_if gives null when the entry is an integer, so the wrong kind looks the same as an
    // absent key.
    return it == entries_.end() ? nullptr : std::get_if<std::string>(&it->second);
}

const int32_t* PrefEntries::FindInt(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : std::get_if<int32_t>(&it->second);
}

bool PrefEntries::Holds(std::string_view key, const Value& value) const {
    auto it = entries_.find(key);
    // Variants of different kinds are unequal: the text "5" does not match the integer 5.
    return it != entries_.end() && it->second == value;
}

void PrefEntries::Set(std::string_view key, Value value) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

void PrefEntries::Erase(std::string_view key) {
    auto it = entries_.find(key);
    if (it != entries_.end())
        entries_.erase(it);
}

std::vector<std::string> PrefEntries::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& entry : entries_)
        keys.push_back(entry.first);
    // The hash map has no useful order of its own; sorting gives the same list on every run.
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace engine
