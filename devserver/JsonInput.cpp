/*
 * Reads typed values out of a parsed request body and throws an ApiError 400 at the first thing
 * that does not fit. A caller parses the body, narrows it with Object or Array, and then reads
 * single fields from it. No state is kept between calls, and no field is given a default when it
 * is missing.
 */
#include "devserver/JsonInput.h"

#include <cmath>

#include "devserver/ApiError.h"

namespace devserver {

using nlohmann::json;

// Never returns, which is what lets the readers below use an iterator or optional right after
// their check.
void JsonInput::Fail(const std::string& message) {
    throw ApiError(400, "invalid_request", message);
}

json JsonInput::Parse(std::string_view body) {
    // The last argument turns parser exceptions off; an error comes back as a discarded value and
    // becomes the 400 below.
    json parsed = json::parse(body.begin(), body.end(), nullptr, false);
    if (parsed.is_discarded()) {
        throw ApiError(400, "malformed_json", "The request body is not valid JSON.");
    }
    return parsed;
}

// Returns a reference into `body`, so the caller must keep the optional alive while reading
// fields. An absent body and one of another type get the same answer.
const json& JsonInput::Object(const std::optional<json>& body) {
    if (!body || !body->is_object()) {
        Fail("The request body must be a JSON object.");
    }
    return *body;
}

const json& JsonInput::Array(const std::optional<json>& body) {
    if (!body || !body->is_array()) {
        Fail("The request body must be a JSON array.");
    }
    return *body;
}

// True also for a field whose value is null, which the typed readers then refuse.
bool JsonInput::Has(const json& object, const char* key) {
    return object.contains(key);
}

std::string JsonInput::Text(const json& object, const char* key, size_t maxLength) {
    auto it = object.find(key);
    if (it == object.end()) {
        Fail(std::string("The field ") + key + " is missing.");
    }
    if (!it->is_string()) {
        Fail(std::string("The field ") + key + " must be a text.");
    }
    // Borrows the stored string, so an overlong text is refused before it is copied. The limit
    // counts UTF-8 bytes, not characters, and is inclusive.
    const auto& text = it->get_ref<const std::string&>();
    if (text.size() > maxLength) {
        Fail(std::string("The field ") + key + " is too long.");
    }
    return text;
}

int64_t JsonInput::Integer(const json& object, const char* key, int64_t min, int64_t max) {
    auto it = object.find(key);
    if (it == object.end()) {
        Fail(std::string("The field ") + key + " is missing.");
    }
    int64_t value = 0;
    if (it->is_number_integer()) {
        value = it->get<int64_t>();
    } else if (it->is_number_unsigned()) {
        auto u = it->get<uint64_t>();
        if (u > static_cast<uint64_t>(INT64_MAX)) {
            Fail(std::string("The field ") + key + " is out of range.");
        }
        value = static_cast<int64_t>(u);
    } else if (it->is_number_float()) {
        double d = it->get<double>();
        // Accepts 3.0 as 3 and refuses 3.5. The bound lies just below 2^53 (about 9.007e15), up to
        // which a double holds every whole number exactly, so the cast loses nothing.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15) {
            Fail(std::string("The field ") + key + " must be a whole number.");
        }
        value = static_cast<int64_t>(d);
    } else {
        Fail(std::string("The field ") + key + " must be a whole number.");
    }
    // Both bounds are inclusive and apply to whichever form the number was sent in.
    if (value < min || value > max) {
        Fail(std::string("The field ") + key + " is out of range.");
    }
    return value;
}

double JsonInput::Number(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) {
        Fail(std::string("The field ") + key + " is missing.");
    }
    // Integers pass as well and are converted to double.
    if (!it->is_number()) {
        Fail(std::string("The field ") + key + " must be a number.");
    }
    double d = it->get<double>();
    if (!std::isfinite(d)) {
        Fail(std::string("The field ") + key + " must be a finite number.");
    }
    return d;
}

bool JsonInput::Boolean(const json& object, const char* key) {
    auto it = object.find(key);
    // Takes only the JSON literals: 0, 1 and "true" are refused, with the same message as a
    // missing field.
    if (it == object.end() || !it->is_boolean()) {
        Fail(std::string("The field ") + key + " must be true or false.");
    }
    return it->get<bool>();
}

}  // namespace devserver
