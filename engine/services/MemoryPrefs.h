#pragma once

#include "engine/services/PrefEntries.h"
#include "engine/services/Prefs.h"

namespace engine {

// A preference store that lives in memory only, for tests and tools. Every set succeeds.
class MemoryPrefs final : public Prefs {
  public:
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    bool HasKey(std::string_view key) const override { return entries_.Contains(key); }
    std::vector<std::string> Keys() const override { return entries_.Keys(); }

    bool SetString(std::string_view key, std::string_view value) override;
    bool SetInt(std::string_view key, int32_t value) override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;

    size_t Size() const { return entries_.Size(); }

  private:
    PrefEntries entries_;
};

}  // namespace engine
