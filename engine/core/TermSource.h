#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {

// Where on-screen texts get the translation of a localisation term. The localisation service
// implements it; UI labels bound to a term ask it and re-show themselves when the language
// changes.
class ITermSource {
  public:
    virtual ~ITermSource() = default;
    // The text of `term` in the current language (English, or the term itself, when missing).
    virtual std::string TermText(std::string_view term) const = 0;
    // The current language code, one of "zh-CN", "zh-TW", "en", "fr", "de-DE", "it-IT", "ja",
    // "ko", "pt", "ru", "es", "th".
    virtual const std::string& LanguageCode() const = 0;
    // Raised after the current language changed.
    virtual Event<>& LanguageChanged() = 0;
};

}  // namespace engine
