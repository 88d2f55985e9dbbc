/*
 * Builds a lookup table from a JSON object of strings. Load reads a file and hands its content to
 * Parse, which accepts the whole object or fails with a reason.
 */
#include "engine/services/TermTable.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

Result<TermTable> TermTable::Parse(std::string_view json) {
    // The last argument turns exceptions off, so a syntax error comes back as a discarded value
    // that is tested next.
    nlohmann::json root = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (root.is_discarded())
        return Failure{"not valid JSON"};
    if (!root.is_object())
        return Failure{"expected an object of term to text"};
    std::map<std::string, std::string, std::less<>> texts;
    for (auto& [term, text] : root.items()) {
        // One value that is not a string, such as a number or a nested object, rejects the whole
        // table. An empty object is valid and gives an empty table.
        if (!text.is_string())
            return Failure{"the term \"" + term + "\" has no text"};
        texts.emplace(term, text.get<std::string>());
    }
    return TermTable(std::move(texts));
}

Result<TermTable> TermTable::Load(const std::filesystem::path& file) {
    // Binary mode hands the bytes to the parser without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Failure{"cannot open " + file.string()};
    std::stringstream content;
    content << in.rdbuf();
    Result<TermTable> table = Parse(content.str());
    // Parse does not know the file, so its reason is prefixed with the path here.
    if (!table)
        return Failure{file.string() + ": " + table.Error()};
    return table;
}

// The pointer refers to the table's own string and is valid as long as the table keeps that entry.
// The map's transparent comparison lets a string_view be looked up without building a string.
const std::string* TermTable::Find(std::string_view term) const {
    auto it = texts_.find(term);
    return it == texts_.end() ? nullptr : &it->second;
}

}  // namespace engine
