/*
 * Loads named multilingual messages once and then serves them by name. FromFile validates the
 * JSON, passes each message's language map to MultilingualText::Build, and keeps the built
 * template beside the plain English text. Both maps are filled in the same pass, so they hold the
 * same names. One unusable message stops the whole load with an exception.
 */
#include "devserver/MessageCatalogue.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "devserver/MultilingualText.h"

namespace devserver {

MessageCatalogue MessageCatalogue::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::invalid_argument("cannot read the messages file " + path);
    }
    // With exceptions turned off, a syntax error gives a discarded value, so bad JSON and a
    // non-object root end in the same error.
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        throw std::invalid_argument("the messages file " + path + " is not a JSON object");
    }
    MessageCatalogue catalogue;
    for (const auto& [name, languages] : doc.items()) {
        // Skipped before the object check, so an entry such as "_note": "some text" may stand in
        // the file.
        if (!name.empty() && name[0] == '_') {
            continue;
        }
        if (!languages.is_object()) {
            throw std::invalid_argument("message \"" + name + "\" is not an object");
        }
        std::map<std::string, std::string> texts;
        for (const auto& [language, text] : languages.items()) {
            if (!text.is_string()) {
                throw std::invalid_argument("message \"" + name + "\", " + language +
                                            ": not a text");
            }
            texts[language] = text.get<std::string>();
        }
        try {
            catalogue.texts_[name] = MultilingualText::Build(texts);
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument("message \"" + name + "\": " + e.what());
        }
        // Build throws when "en" is absent, so operator[] finds an existing entry here and does
        // not add an empty one.
        catalogue.english_[name] = texts["en"];
    }
    return catalogue;
}

const std::string& MessageCatalogue::Text(const std::string& name) const {
    auto it = texts_.find(name);
    if (it == texts_.end()) {
        throw std::out_of_range("no message named " + name);
    }
    return it->second;
}

const std::string& MessageCatalogue::English(const std::string& name) const {
    auto it = english_.find(name);
    if (it == english_.end()) {
        throw std::out_of_range("no message named " + name);
    }
    return it->second;
}

}  // namespace devserver
