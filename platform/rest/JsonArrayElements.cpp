#include "platform/rest/JsonArrayElements.h"

#include <nlohmann/json.hpp>

#include "engine/services/JsonScanner.h"

namespace kavo {
namespace {

using Json = nlohmann::json;

// Accepts every token: the scan only checks that the text is one strict JSON value (the same
// rules the record reader applies), nested no deeper than the scanner allows, before it is
// turned into a tree (whose printing recurses).
struct AcceptAll {
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(int64_t) { return true; }
    bool number_unsigned(uint64_t) { return true; }
    bool number_float(double, std::string_view) { return true; }
    bool string(std::string&) { return true; }
    bool key(std::string_view) { return true; }
    bool start_object() { return true; }
    bool end_object() { return true; }
    bool start_array() { return true; }
    bool end_array() { return true; }
};

}  // namespace

engine::Result<std::vector<std::string>> JsonArrayElements::Split(std::string_view json) {
    AcceptAll accept;
    if (engine::Status valid = engine::JsonScanner<AcceptAll>(json, accept).Scan(); !valid) {
        return engine::Failure{valid.Error()};
    }
    Json tree = Json::parse(json.begin(), json.end(), nullptr, false);
    if (tree.is_discarded())
        return engine::Failure{"not valid JSON"};
    if (!tree.is_array())
        return engine::Failure{"not a JSON array"};
    std::vector<std::string> elements;
    elements.reserve(tree.size());
    for (const Json& element : tree) {
        elements.push_back(element.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
    return elements;
}

}  // namespace kavo
