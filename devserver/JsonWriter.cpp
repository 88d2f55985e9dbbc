/*
 * Appends JSON text piece by piece to one string and places the commas itself. A stack with one
 * flag per open container records whether a comma is due, and afterKey_ tells the next value that
 * its key has already dealt with it. The order of calls is the caller's duty: a key before each
 * value in an object, and an End for each Begin. Nothing here checks it.
 */
#include "devserver/JsonWriter.h"

#include <charconv>
#include <cmath>

namespace devserver {

JsonWriter& JsonWriter::BeginObject() {
    // Must come before the push below: the comma belongs to the enclosing container, not to the
    // new one.
    BeforeValue();
    out_.push_back('{');
    hasElement_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    out_.push_back('}');
    // Back to the parent's flag, which was set when this container began, so the next element
    // there gets its comma. Needs an open container.
    hasElement_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    out_.push_back('[');
    hasElement_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    out_.push_back(']');
    hasElement_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    // The comma goes before the key, and the flag set below keeps BeforeValue from writing another
    // between key and value.
    if (!hasElement_.empty()) {
        if (hasElement_.back()) {
            out_.push_back(',');
        }
        hasElement_.back() = true;
    }
    AppendEscaped(out_, key);
    out_.push_back(':');
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view value) {
    BeforeValue();
    AppendEscaped(out_, value);
    return *this;
}

JsonWriter& JsonWriter::Int(int64_t value) {
    BeforeValue();
    out_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Double(double value) {
    BeforeValue();
    out_ += FormatDouble(value);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
    return *this;
}

// Runs before each value. In an array, the first value finds false and only sets the flag, the
// second finds true and writes the comma: [1,2].
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!hasElement_.empty()) {
        if (hasElement_.back()) {
            out_.push_back(',');
        }
        hasElement_.back() = true;
    }
}

std::string JsonWriter::FormatDouble(double value) {
    // JSON has no form for NaN or infinity, so they are written as 0.
    if (!std::isfinite(value)) {
        return "0";
    }
    if (value == 0.0) {
        return "0";  // also for -0.0
    }
    // Shortest text that reads back as the same double, in fixed notation.
    char buffer[400];
    // Fixed notation can be long: the largest double has 309 digits before the point, and the
    // tiniest need over 320 after it. The buffer has room for both.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc()) {
        return "0";
    }
    return std::string(buffer, result.ptr);
}

void JsonWriter::AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (char c : text) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and be
        // taken for control characters.
        auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (u < 0x20) {
                    out += "\\u00";
                    out.push_back(kHex[u >> 4]);
                    out.push_back(kHex[u & 15]);
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
}

}  // namespace devserver
