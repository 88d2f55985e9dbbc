#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace devserver {

// Strict reading of request bodies. Every failure is an ApiError 400 with the code
// "invalid_request" and a message that names the field, so a wrong type never gets as far
// as the database.
class JsonInput {
  public:
    // Parses a body; malformed JSON is a 400 "malformed_json".
    static nlohmann::json Parse(std::string_view body);

    static const nlohmann::json& Object(const std::optional<nlohmann::json>& body);
    static const nlohmann::json& Array(const std::optional<nlohmann::json>& body);

    static bool Has(const nlohmann::json& object, const char* key);
    static std::string Text(const nlohmann::json& object, const char* key, size_t maxLength = 256);
    // A JSON integer, or a number with no fraction, within [min, max].
    static int64_t Integer(const nlohmann::json& object, const char* key, int64_t min, int64_t max);
    static double Number(const nlohmann::json& object, const char* key);
    static bool Boolean(const nlohmann::json& object, const char* key);

    [[noreturn]] static void Fail(const std::string& message);
};

}  // namespace devserver
