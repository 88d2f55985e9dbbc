#include "platform/rest/JsonArrayElements.h"

#include <nlohmann/json.hpp>

namespace kavo {
namespace {

using Json = nlohmann::json;

// Checks the nesting depth without building anything, before the text is turned into a tree
// (whose printing recurses).
class DepthCheck final : public nlohmann::json_sax<Json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_array() override { return Leave(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error_ = e.what();
        return false;
    }

    const std::string& Error() const { return error_; }

private:
    bool Enter() {
        if (++depth_ > JsonArrayElements::kMaxDepth) {
            error_ = "nested more than " + std::to_string(JsonArrayElements::kMaxDepth) +
                     " levels deep";
            return false;
        }
        return true;
    }
    bool Leave() {
        --depth_;
        return true;
    }

    size_t depth_ = 0;
    std::string error_;
};

}  // namespace

engine::Result<std::vector<std::string>> JsonArrayElements::Split(std::string_view json) {
    DepthCheck check;
    if (!Json::sax_parse(json.begin(), json.end(), &check)) {
        return engine::Failure{check.Error().empty() ? "not valid JSON" : check.Error()};
    }
    Json tree = Json::parse(json.begin(), json.end(), nullptr, false);
    if (tree.is_discarded()) return engine::Failure{"not valid JSON"};
    if (!tree.is_array()) return engine::Failure{"not a JSON array"};
    std::vector<std::string> elements;
    elements.reserve(tree.size());
    for (const Json& element : tree) {
        elements.push_back(element.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
    return elements;
}

}  // namespace kavo
