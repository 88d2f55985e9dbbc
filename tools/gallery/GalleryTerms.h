#pragma once

#include <array>
#include <map>
#include <string>

#include "engine/core/TermSource.h"
#include "engine/services/Localisation.h"

namespace gallery {

using namespace engine;  // the gallery shows the engine's widgets

// One of the twelve languages: its code, its own name and the gallery's sample sentence.
struct LanguageSample {
    const char* code;
    const char* nativeName;
    const char* sentence;
};

// The twelve languages the game ships, in the order the gallery lists them.
const std::array<LanguageSample, 12>& LanguageSamples();

// The gallery's term source: a few terms of its own in every language, then the game's term
// tables (assets/i18n, where the platform's widget terms live), and a language that can be
// switched (Next cycles through the twelve).
class GalleryTerms final : public ITermSource {
  public:
    explicit GalleryTerms(std::string language = "en");

    std::string TermText(std::string_view term) const override;
    const std::string& LanguageCode() const override { return language_; }
    Event<>& LanguageChanged() override { return changed_; }

    // Switches to a language code (unknown codes fall back to English texts).
    void SetLanguage(std::string code);
    // Switches to the next of the twelve languages.
    void Next();

  private:
    std::string language_;
    std::map<std::string, std::map<std::string, std::string>> tables_;  // language -> term -> text
    engine::Localisation shipped_;
    Event<> changed_;
};

}  // namespace gallery
