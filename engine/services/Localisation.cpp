/*
 * Finds on-screen text for a term, in the current language first and in English next, with the
 * term itself as the last resort. LoadFolder builds the map of tables and leaves out those that
 * fail to load, while SetLanguage changes only which table TermText asks first. A language without
 * a table can still be selected, so a null table is treated like one that lacks the term. Misses
 * are remembered in a mutable set, which means that even const look-ups write to this object.
 */
#include "engine/services/Localisation.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

Localisation Localisation::LoadFolder(const std::filesystem::path& folder) {
    std::map<std::string, TermTable, std::less<>> tables;
    for (std::string_view code : kLanguageCodes) {
        Result<TermTable> table = TermTable::Load(folder / (std::string(code) + ".json"));
        if (table) {
            tables.emplace(std::string(code), std::move(table).Value());
        } else {
            Log::Error("Localisation: " + table.Error() + "; " + std::string(code) +
                       " shows English");
        }
    }
    return Localisation(std::move(tables));
}

Localisation::Localisation(std::map<std::string, TermTable, std::less<>> tables)
    : tables_(std::move(tables)) {}

bool Localisation::IsKnownLanguage(std::string_view code) {
    return std::find(kLanguageCodes.begin(), kLanguageCodes.end(), code) != kLanguageCodes.end();
}

bool Localisation::SetLanguage(std::string_view code) {
    if (!IsKnownLanguage(code)) {
        Log::Warning("Localisation: unknown language code \"" + std::string(code) +
                     "\"; the language stays " + language_);
        return false;
    }
    // Choosing the current language again counts as success but raises no event, so listeners do
    // not refresh for nothing.
    if (code == language_)
        return true;
    // Stored before the event is raised, so that a listener which looks up its terms again gets
    // the new language.
    language_ = std::string(code);
    languageChanged_.Invoke();
    return true;
}

std::string Localisation::TermText(std::string_view term) const {
    if (const TermTable* table = Table(language_)) {
        if (const std::string* text = table->Find(term))
            return *text;
    }
    const TermTable* english = Table(kEnglish);
    const std::string* text = english ? english->Find(term) : nullptr;
    // When English is the current language this second search misses as well, so text is null and
    // the warning says that even English has none.
    LogMissingOnce(term, text == nullptr);
    return text ? *text : std::string(term);
}

const TermTable* Localisation::Table(std::string_view code) const {
    auto it = tables_.find(code);
    return it == tables_.end() ? nullptr : &it->second;
}

void Localisation::LogMissingOnce(std::string_view term, bool inEnglishToo) const {
    // The language is part of the key: a term missing from both "fr" and "ja" is logged once for
    // each.
    std::string key = language_ + "\n" + std::string(term);
    if (!reported_.insert(std::move(key)).second)
        return;
    if (inEnglishToo) {
        Log::Warning("Localisation: the term \"" + std::string(term) +
                     "\" has no text, not even in English; the term itself is shown");
    } else {
        Log::Warning("Localisation: the term \"" + std::string(term) + "\" has no text in " +
                     language_ + "; English is shown");
    }
}

}  // namespace engine
