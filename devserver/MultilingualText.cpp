/*
 * Checks the text of each language and joins them into one single-quoted dictionary string. Build
 * walks kLanguages rather than the map, so the output order is fixed, and Problem vets each text
 * before it is appended.
 */
#include "devserver/MultilingualText.h"

#include <stdexcept>

namespace devserver {

std::string MultilingualText::Problem(std::string_view text) {
    if (text.empty()) {
        return "is empty";
    }
    for (char c : text) {
        if (c == '\'' || c == '"' || c == '\\') {
            return "holds a quote or a backslash";
        }
        // The cast matters where char is signed: a UTF-8 byte such as 0xE9 would be negative and
        // wrongly count as below 0x20.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return "holds a control character";
        }
    }
    return "";
}

std::string MultilingualText::Build(const std::map<std::string, std::string>& texts) {
    // Equal sizes, together with finding every entry of kLanguages in the loop, prove that the map
    // holds no other key.
    if (texts.size() != kLanguages.size()) {
        throw std::invalid_argument("a message needs exactly the twelve languages");
    }
    std::string out = "{";
    bool first = true;
    for (const char* language : kLanguages) {
        auto it = texts.find(language);
        if (it == texts.end()) {
            throw std::invalid_argument(std::string("a message lacks the language ") + language);
        }
        if (auto problem = Problem(it->second); !problem.empty()) {
            throw std::invalid_argument(std::string("the ") + language + " text " + problem);
        }
        if (!first) {
            out += ", ";
        }
        first = false;
        out += "'";
        out += language;
        out += "': '";
        out += it->second;
        out += "'";
    }
    out += "}";
    return out;
}

}  // namespace devserver
