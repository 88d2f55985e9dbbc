#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

// Writes compact JSON in exactly the form the game client reads: keys in the order written,
// integers without a fraction, doubles in plain decimal (never an exponent, NaN or infinity),
// and texts escaped. Used for every response body, so that no reply can carry a `null`.
class JsonWriter {
  public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);

    JsonWriter& String(std::string_view value);
    JsonWriter& Int(int64_t value);
    JsonWriter& Double(double value);
    JsonWriter& Bool(bool value);

    // Shorthands for a key followed by its value.
    JsonWriter& Field(std::string_view key, std::string_view value) {
        return Key(key).String(value);
    }
    JsonWriter& Field(std::string_view key, const char* value) { return Key(key).String(value); }
    JsonWriter& Field(std::string_view key, const std::string& value) {
        return Key(key).String(value);
    }
    JsonWriter& Field(std::string_view key, int64_t value) { return Key(key).Int(value); }
    JsonWriter& Field(std::string_view key, int value) { return Key(key).Int(value); }
    JsonWriter& Field(std::string_view key, double value) { return Key(key).Double(value); }
    JsonWriter& Field(std::string_view key, bool value) { return Key(key).Bool(value); }

    const std::string& Text() const { return out_; }
    std::string Take() { return std::move(out_); }

    // A double in the plain decimal form above, e.g. 0.0000002 or 12.5.
    static std::string FormatDouble(double value);
    static void AppendEscaped(std::string& out, std::string_view text);

  private:
    void BeforeValue();

    std::string out_;
    // One entry per open container: true once it holds an element.
    std::vector<bool> hasElement_;
    bool afterKey_ = false;
};

}  // namespace devserver
