#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/TermSource.h"

namespace kavo {

// The word that goes with a count in the current language, chosen by the language's plural
// rules (CLDR, through ICU): Russian says "1 час", "3 часа", "5 часов", where English only
// tells one from many. A table gives the singular and the plural term; a language with more
// forms adds them as the plural term followed by "_few", "_many", "_two" or "_zero".
// Stateless; main thread only (ICU's rules are looked up per call and cached by ICU).
class PluralForms {
  public:
    // The CLDR category of a whole count in a language code ("ru", "de-DE"): "zero", "one",
    // "two", "few", "many" or "other"; "other" when the language is unknown.
    static std::string Category(std::string_view languageCode, int64_t count);
    // The word for `count`: the singular term for "one" when there is one, else the
    // "<plural>_<category>" term when the table has it, else the plural term.
    static std::string Word(const engine::ITermSource& terms, int64_t count,
                            std::string_view singularTerm, std::string_view pluralTerm);
};

}  // namespace kavo
