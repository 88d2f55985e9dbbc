#include "engine/services/JsonRecordReader.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
namespace {

using Json = nlohmann::json;

// Deeper nesting than this is refused rather than followed.
constexpr size_t kMaxDepth = 256;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

const JsonFieldInfo* FindField(const JsonRecordSchema& schema, std::string_view key) {
    for (size_t i = 0; i < schema.count; ++i) {
        if (schema.fields[i].key == key) return &schema.fields[i];
    }
    for (size_t i = 0; i < schema.count; ++i) {
        if (EqualsIgnoringCase(schema.fields[i].key, key)) return &schema.fields[i];
    }
    return nullptr;
}

const char* Expected(JsonKind kind) {
    switch (kind) {
        case JsonKind::Int32:
        case JsonKind::Int64: return "a whole number";
        case JsonKind::Float:
        case JsonKind::Double: return "a number";
        case JsonKind::Bool: return "true or false";
        case JsonKind::Text: return "a text";
        case JsonKind::Date: return "a date text";
        case JsonKind::Record: return "an object";
        case JsonKind::Array: return "an array";
    }
    return "a value";
}

// Fills records straight from the parser's events, without building a JSON tree first.
// Every handler returns false to stop the parse at the first error.
class RecordSax {
public:
    RecordSax(const JsonType& rootType, void* root) : rootType_(rootType), root_(root) {}

    const std::string& Error() const { return error_; }

    bool null() {
        Slot slot = Next();
        if (!slot.type) return true;
        switch (slot.type->kind) {
            case JsonKind::Text: static_cast<std::string*>(slot.target)->clear(); return true;
            case JsonKind::Date: *static_cast<DateTime*>(slot.target) = DateTime(); return true;
            case JsonKind::Record: return true;
            case JsonKind::Array: slot.type->array->clear(slot.target); return true;
            default: return Fail(slot, "null");
        }
    }

    bool boolean(bool value) {
        Slot slot = Next();
        if (!slot.type) return true;
        if (slot.type->kind != JsonKind::Bool) return Fail(slot, value ? "true" : "false");
        *static_cast<bool*>(slot.target) = value;
        return true;
    }

    bool number_integer(Json::number_integer_t value) {
        return Whole(value, std::to_string(value), static_cast<double>(value), true);
    }

    bool number_unsigned(Json::number_unsigned_t value) {
        bool fits = value <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        return Whole(fits ? static_cast<int64_t>(value) : 0, std::to_string(value),
                     static_cast<double>(value), fits);
    }

    bool number_float(Json::number_float_t value, const std::string& text) {
        Slot slot = Next();
        if (!slot.type) return true;
        switch (slot.type->kind) {
            case JsonKind::Float: return StoreFloat(slot, value, text);
            case JsonKind::Double: *static_cast<double*>(slot.target) = value; return true;
            case JsonKind::Int32:
            case JsonKind::Int64: {
                // A whole number written with a fraction or an exponent (5.0, 1e3).
                if (std::trunc(value) != value || std::fabs(value) > 9.2e18) {
                    return Fail(slot, text);
                }
                return StoreWhole(slot, static_cast<int64_t>(value), text);
            }
            default: return Fail(slot, "the number " + text);
        }
    }

    bool string(std::string& value) {
        Slot slot = Next();
        if (!slot.type) return true;
        if (slot.type->kind == JsonKind::Text) {
            *static_cast<std::string*>(slot.target) = std::move(value);
            return true;
        }
        if (slot.type->kind == JsonKind::Date) {
            // Any other form leaves the date unset.
            *static_cast<DateTime*>(slot.target) = DateTime::ParseIso(value).value_or(DateTime());
            return true;
        }
        return Fail(slot, "a text");
    }

    bool binary(Json::binary_t&) { return FailAt("binary data is not JSON"); }

    bool start_object(std::size_t) {
        Slot slot = Next();
        if (!slot.type) return Push({Frame::Skip, nullptr, nullptr});
        if (slot.type->kind != JsonKind::Record) return Fail(slot, "an object");
        return Push({Frame::Record, slot.type, slot.target});
    }

    bool key(std::string& key) {
        Frame& top = stack_.back();
        if (top.kind == Frame::Record) top.field = FindField(*top.type->record, key);
        return true;
    }

    bool end_object() {
        stack_.pop_back();
        return true;
    }

    bool start_array(std::size_t) {
        Slot slot = Next();
        if (!slot.type) return Push({Frame::Skip, nullptr, nullptr});
        if (slot.type->kind != JsonKind::Array) return Fail(slot, "an array");
        slot.type->array->clear(slot.target);
        return Push({Frame::Array, slot.type, slot.target});
    }

    bool end_array() {
        stack_.pop_back();
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        if (error_.empty()) {
            // nlohmann's message starts with its own "[json.exception.parse_error.101] " tag.
            std::string what = e.what();
            size_t tag = what.find("] ");
            error_ = "not valid JSON at byte " + std::to_string(position) + ": " +
                     (tag == std::string::npos ? what : what.substr(tag + 2));
        }
        return false;
    }

private:
    struct Frame {
        enum Kind { Record, Array, Skip } kind;
        const JsonType* type;
        void* target;
        const JsonFieldInfo* field = nullptr;  // Record: where the next value goes (null: nowhere)
        size_t count = 0;                      // Array: elements read so far
    };

    // Where the next value goes; a null type means it is not wanted and is skipped.
    struct Slot {
        const JsonType* type;
        void* target;
    };

    Slot Next() {
        if (stack_.empty()) {
            if (rootTaken_) return {nullptr, nullptr};
            rootTaken_ = true;
            return {&rootType_, root_};
        }
        Frame& top = stack_.back();
        switch (top.kind) {
            case Frame::Record:
                if (!top.field) return {nullptr, nullptr};
                return {top.field->type, top.field->access(top.field->definition, top.target)};
            case Frame::Array:
                ++top.count;
                return {top.type->array->element, top.type->array->append(top.target)};
            case Frame::Skip: break;
        }
        return {nullptr, nullptr};
    }

    bool Push(Frame frame) {
        if (stack_.size() >= kMaxDepth) return FailAt("nested more than 256 levels deep");
        stack_.push_back(frame);
        return true;
    }

    bool Whole(int64_t value, const std::string& text, double approx, bool fitsInt64) {
        Slot slot = Next();
        if (!slot.type) return true;
        switch (slot.type->kind) {
            case JsonKind::Int32:
            case JsonKind::Int64:
                if (!fitsInt64) return Fail(slot, text + " (out of range)");
                return StoreWhole(slot, value, text);
            case JsonKind::Float: return StoreFloat(slot, approx, text);
            case JsonKind::Double: *static_cast<double*>(slot.target) = approx; return true;
            default: return Fail(slot, "the number " + text);
        }
    }

    bool StoreWhole(const Slot& slot, int64_t value, const std::string& text) {
        if (slot.type->kind == JsonKind::Int64) {
            *static_cast<int64_t*>(slot.target) = value;
            return true;
        }
        if (value < std::numeric_limits<int32_t>::min() ||
            value > std::numeric_limits<int32_t>::max()) {
            return Fail(slot, text + " (out of range)");
        }
        *static_cast<int32_t*>(slot.target) = static_cast<int32_t>(value);
        return true;
    }

    bool StoreFloat(const Slot& slot, double value, const std::string& text) {
        if (std::fabs(value) > std::numeric_limits<float>::max()) {
            return Fail(slot, text + " (out of range)");
        }
        *static_cast<float*>(slot.target) = static_cast<float>(value);
        return true;
    }

    bool Fail(const Slot& slot, const std::string& found) {
        return FailAt(std::string("expected ") + Expected(slot.type->kind) + ", found " + found);
    }

    // Records the error with the path of the value being read ("records[2].created").
    bool FailAt(const std::string& message) {
        std::string path;
        for (const Frame& frame : stack_) {
            if (frame.kind == Frame::Record && frame.field) {
                if (!path.empty()) path.push_back('.');
                path.append(frame.field->key);
            } else if (frame.kind == Frame::Array && frame.count > 0) {
                path += "[" + std::to_string(frame.count - 1) + "]";
            } else {
                break;
            }
        }
        error_ = (path.empty() ? std::string() : path + ": ") + message;
        return false;
    }

    const JsonType& rootType_;
    void* root_;
    bool rootTaken_ = false;
    std::vector<Frame> stack_;
    std::string error_;
};

}  // namespace

Status JsonRecordReader::ReadValue(std::string_view json, const JsonType& type, void* target) {
    if (type.kind != JsonKind::Record && type.kind != JsonKind::Array) {
        return Failure{"only records and arrays are read from JSON text"};
    }
    RecordSax sax(type, target);
    try {
        bool ok = Json::sax_parse(json.data(), json.data() + json.size(), &sax,
                                  Json::input_format_t::json, true);
        if (!ok) return Failure{sax.Error().empty() ? "not valid JSON" : sax.Error()};
    } catch (const std::exception& e) {
        return Failure{std::string("cannot read JSON: ") + e.what()};
    }
    return {};
}

}  // namespace engine
