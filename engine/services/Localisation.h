#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/TermSource.h"
#include "engine/services/TermTable.h"

namespace engine {

// The localisation service: term tables for the twelve languages, the current language, and
// the look-up that on-screen labels use. Starts in English.
//
// A term missing from the current language shows its English text; a term missing from
// English too shows the term itself. Each such miss is logged once per language and term.
class Localisation final : public ITermSource {
  public:
    static constexpr std::array<std::string_view, 12> kLanguageCodes = {
        "zh-CN", "zh-TW", "en", "fr", "de-DE", "it-IT", "ja", "ko", "pt", "ru", "es", "th"};
    static constexpr std::string_view kEnglish = "en";

    // Loads "<code>.json" for every code from `folder` (assets/i18n). A table that is missing
    // or broken is logged as an error; its language then shows English.
    static Localisation LoadFolder(const std::filesystem::path& folder);
    // Tables given directly, by language code (for tests and tools).
    explicit Localisation(std::map<std::string, TermTable, std::less<>> tables);

    std::string TermText(std::string_view term) const override;
    const std::string& LanguageCode() const override { return language_; }
    Event<>& LanguageChanged() override { return languageChanged_; }

    // Switches to one of the twelve codes and raises LanguageChanged when the language
    // changed. An unknown code changes nothing and returns false, with a warning.
    bool SetLanguage(std::string_view code);
    static bool IsKnownLanguage(std::string_view code);

  private:
    const TermTable* Table(std::string_view code) const;
    void LogMissingOnce(std::string_view term, bool inEnglishToo) const;

    std::map<std::string, TermTable, std::less<>> tables_;
    std::string language_{kEnglish};
    Event<> languageChanged_;
    mutable std::set<std::string, std::less<>> reported_;  // "code\nterm" of misses logged
};

}  // namespace engine
