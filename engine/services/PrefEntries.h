#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

// The entries of a preference store held in memory: the whole of the in-memory store, and the
// write-through cache of the persistent one.
class PrefEntries {
  public:
    using Value = std::variant<std::string, int32_t>;

    const std::string* FindString(std::string_view key) const;
    const int32_t* FindInt(std::string_view key) const;
    bool Contains(std::string_view key) const { return entries_.find(key) != entries_.end(); }
    // Whether the key already holds exactly this entry (kind and value).
    bool Holds(std::string_view key, const Value& value) const;

    void Set(std::string_view key, Value value);
    void Erase(std::string_view key);
    void Clear() { entries_.clear(); }
    size_t Size() const { return entries_.size(); }
    // Every key, in byte order.
    std::vector<std::string> Keys() const;

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Value, Hash, std::equal_to<>> entries_;
};

}  // namespace engine
