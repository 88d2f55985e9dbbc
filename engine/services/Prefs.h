#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The key-value preference store. Text and integer entries are distinct kinds under one key
// space: a key holds at most one entry, of one kind, and asking for the other kind gives the
// default. Setting either kind replaces what the key held.
//
// A value that a set has returned true for is kept, even if the process is killed right after.
// A set that returns false has changed nothing, and the reason has been logged.
// Used on the main thread only.
class Prefs {
  public:
    virtual ~Prefs() = default;

    // The text entry under `key`, or `defaultValue` when the key is absent or holds an integer.
    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = {}) const = 0;
    // The integer entry under `key`, or `defaultValue` when the key is absent or holds a text.
    virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const = 0;
    // Whether the key holds an entry of either kind.
    virtual bool HasKey(std::string_view key) const = 0;
    // Every key that holds an entry, in byte order (for tools that show a whole store).
    virtual std::vector<std::string> Keys() const = 0;

    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    virtual bool SetInt(std::string_view key, int32_t value) = 0;
    // Removes the key's entry, whichever kind it is; an absent key is not an error.
    virtual bool DeleteKey(std::string_view key) = 0;
    virtual bool DeleteAll() = 0;
};

}  // namespace engine
