#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/services/DateTime.h"

namespace engine {

// Number and time texts as a locale writes them, through ICU. Building a culture loads its
// number formatters once, the time formatter at the first ShortTime; formatting is then
// cheap. Move-only; main thread.
//
// Only what is shown on screen goes through a culture. Cipher texts, JSON and request
// values never depend on the locale.
class Culture {
  public:
    // `locale` is a BCP 47 tag or ICU locale name ("en-US", "de-DE", "fr", "zh-Hant-TW");
    // the empty name is the device's locale. ICU falls back to the nearest locale it has.
    explicit Culture(std::string_view locale);
    ~Culture();
    Culture(Culture&&) noexcept;
    Culture& operator=(Culture&&) noexcept;

    // The locale in use, as an ICU name ("en_US").
    const std::string& Name() const;

    // "n0": a whole number with the locale's group separators ("1,234,568" in en-US,
    // "1.234.568" in de-DE); halves round away from zero.
    std::string FormatN0(double value) const;
    std::string FormatN0(int64_t value) const;
    // "n4": four decimals, with group separators ("1,234.5679").
    std::string FormatN4(double value) const;
    // The locale's short time of a local wall-clock time ("3:05 PM", "15:05"); the date part
    // is not shown. Give it a local time (LocalTimeZone::ToLocal), not a UTC one.
    std::string ShortTime(DateTime localTime) const;

    // Lower case by the invariant (root) rules, the same on every device: "İSTANBUL" becomes
    // "i̇stanbul" whatever the locale. Input and output are UTF-8.
    static std::string ToLowerInvariant(std::string_view text);

  private:
    struct Formatters;
    std::unique_ptr<Formatters> formatters_;
};

}  // namespace engine
