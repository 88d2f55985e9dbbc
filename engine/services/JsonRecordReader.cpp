/*
 * Fills records directly from a JSON scanner's events, guided by the JsonType tables. ReadValue
 * runs the scanner with a RecordSax as its handler; each value event asks Next for the slot the
 * value belongs in, then stores it, opens a frame or fails. The stack holds one frame per open
 * object or array, so starts and ends must pair up and a key must come before its value. Values
 * under unknown keys are passed over with everything nested in them. A failing handler keeps its
 * message, which ReadValue returns.
 */
#include "engine/services/JsonRecordReader.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/AsciiText.h"
#include "engine/services/JsonScanner.h"

namespace engine {
namespace {

// An exact match anywhere in the list wins over one that differs only in case, so with fields "Id"
// and "id" the key "id" finds the second. Null means the key is not listed.
const JsonFieldInfo* FindField(const JsonRecordSchema& schema, std::string_view key) {
    for (size_t i = 0; i < schema.count; ++i) {
        if (schema.fields[i].key == key)
            return &schema.fields[i];
    }
    for (size_t i = 0; i < schema.count; ++i) {
        if (EqualsIgnoringAsciiCase(schema.fields[i].key, key))
            return &schema.fields[i];
    }
    return nullptr;
}

const char* Expected(JsonKind kind) {
    switch (kind) {
        case JsonKind::Int32:
        case JsonKind::Int64:
            return "a whole number";
        case JsonKind::Float:
        case JsonKind::Double:
            return "a number";
        case JsonKind::Bool:
            return "true or false";
        case JsonKind::Text:
            return "a text";
        case JsonKind::Date:
            return "a date text";
        case JsonKind::Record:
            return "an object";
        case JsonKind::Array:
            return "an array";
    }
    return "a value";
}

// Fills records straight from the scanner's tokens, without building a JSON tree first.
// Every handler returns false to stop the scan at the first error.
class RecordSax {
  public:
    RecordSax(const JsonType& rootType, void* root) : rootType_(rootType), root_(root) {}

    const std::string& Error() const { return error_; }

    // Null empties a text, date or array and leaves a record as it is. Numbers and bools have no
    // empty state, so for them it is an error.
    bool null() {
        Slot slot = Next();
        if (!slot.type)
            return true;
        switch (slot.type->kind) {
            case JsonKind::Text:
                static_cast<std::string*>(slot.target)->clear();
                return true;
            case JsonKind::Date:
                *static_cast<DateTime*>(slot.target) = DateTime();
                return true;
            case JsonKind::Record:
                return true;
            case JsonKind::Array:
                slot.type->array->clear(slot.target);
                return true;
            default:
                return Fail(slot, "null");
        }
    }

    bool boolean(bool value) {
        Slot slot = Next();
        if (!slot.type)
            return true;
        if (slot.type->kind != JsonKind::Bool)
            return Fail(slot, value ? "true" : "false");
        *static_cast<bool*>(slot.target) = value;
        return true;
    }

    bool number_integer(int64_t value) { return Whole(value, true, value); }

    // Values above the int64 range are passed as 0 with `fits` false, while the third argument
    // keeps the exact number for float and double members and for messages.
    bool number_unsigned(uint64_t value) {
        bool fits = value <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        return Whole(fits ? static_cast<int64_t>(value) : 0, fits, value);
    }

    bool number_float(double value, std::string_view text) {
        Slot slot = Next();
        if (!slot.type)
            return true;
        switch (slot.type->kind) {
            case JsonKind::Float:
                return StoreFloat(slot, value, text);
            case JsonKind::Double:
                *static_cast<double*>(slot.target) = value;
                return true;
            // The limits are -2^63, which is allowed, and 2^63, which is not: int64's maximum,
            // 2^63 - 1, has no exact double, and casting a value outside the range is undefined.
            // So 1e3 is stored as 1000, while 5.5 and 1e19 fail.
            case JsonKind::Int32:
            case JsonKind::Int64: {
                // A whole number written with a fraction or an exponent (5.0, 1e3).
                if (std::trunc(value) != value || value < -9223372036854775808.0 ||
                    value >= 9223372036854775808.0) {
                    return Fail(slot, Text(text));
                }
                return StoreWhole(slot, static_cast<int64_t>(value), text);
            }
            default:
                return Fail(slot, "the number " + Text(text));
        }
    }

    bool string(std::string& value) {
        Slot slot = Next();
        if (!slot.type)
            return true;
        // A text is moved out of the scanner's string, so `value` must not be relied on
        // afterwards.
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

    bool start_object() {
        Slot slot = Next();
        // An unwanted object still gets a frame, so that its end_object pops that frame and not
        // its parent's. Inside it Next keeps returning a null type, which skips any depth.
        if (!slot.type)
            return Push({Frame::Skip, nullptr, nullptr});
        if (slot.type->kind != JsonKind::Record)
            return Fail(slot, "an object");
        return Push({Frame::Record, slot.type, slot.target});
    }

    bool key(std::string_view key) {
        Frame& top = stack_.back();
        // An unlisted key sets the field to null, which also stops its value from landing in the
        // field of the key before it.
        if (top.kind == Frame::Record)
            top.field = FindField(*top.type->record, key);
        return true;
    }

    bool end_object() {
        stack_.pop_back();
        return true;
    }

    bool start_array() {
        Slot slot = Next();
        if (!slot.type)
            return Push({Frame::Skip, nullptr, nullptr});
        if (slot.type->kind != JsonKind::Array)
            return Fail(slot, "an array");
        // Elements already there, from a default value or an earlier use of the same key, are
        // dropped, so the array ends up with just the elements read now.
        slot.type->array->clear(slot.target);
        return Push({Frame::Array, slot.type, slot.target});
    }

    bool end_array() {
        stack_.pop_back();
        return true;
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

    // Must be called exactly once per value, because it has effects: it uses up the root, or
    // appends a new element to the open array.
    Slot Next() {
        if (stack_.empty()) {
            if (rootTaken_)
                return {nullptr, nullptr};
            rootTaken_ = true;
            return {&rootType_, root_};
        }
        Frame& top = stack_.back();
        switch (top.kind) {
            case Frame::Record:
                // The field stays set after its value is read; the next key replaces it, and until
                // then FailAt uses it for the path.
                if (!top.field)
                    return {nullptr, nullptr};
                return {top.field->type, top.field->access(top.field->definition, top.target)};
            case Frame::Array:
                ++top.count;
                // The append may reallocate the vector, but pointers to earlier elements are no
                // longer in use: a nested frame is popped before the next element of its parent
                // begins.
                return {top.type->array->element, top.type->array->append(top.target)};
            case Frame::Skip:
                break;
        }
        return {nullptr, nullptr};
    }

    bool Push(Frame frame) {
        stack_.push_back(frame);
        return true;
    }

    // A whole number; `original` gives its exact value for the rare unsigned one above the
    // int64 range, and its text for messages (made only when one is needed).
    template <class Original>
    bool Whole(int64_t value, bool fitsInt64, Original original) {
        // `value` is meaningful only when `fitsInt64` is true, so the floating cases convert
        // `original` instead. For 2^63 an int64 member fails as out of range, while a double
        // member stores 9223372036854775808.
        Slot slot = Next();
        if (!slot.type)
            return true;
        switch (slot.type->kind) {
            case JsonKind::Int32:
            case JsonKind::Int64:
                if (!fitsInt64)
                    return Fail(slot, Text(original) + " (out of range)");
                return StoreWhole(slot, value, original);
            case JsonKind::Float:
                return StoreFloat(slot, static_cast<double>(original), original);
            case JsonKind::Double:
                *static_cast<double*>(slot.target) = static_cast<double>(original);
                return true;
            default:
                return Fail(slot, "the number " + Text(original));
        }
    }

    static std::string Text(std::string_view text) { return std::string(text); }
    template <class Number>
    static std::string Text(Number number) {
        return std::to_string(number);
    }

    // Stores into an int64 or int32 member, the only kinds callers pass. For an int32, 3000000000
    // is above 2147483647 and fails with "expected a whole number, found 3000000000 (out of
    // range)".
    template <class Original>
    bool StoreWhole(const Slot& slot, int64_t value, const Original& original) {
        if (slot.type->kind == JsonKind::Int64) {
            *static_cast<int64_t*>(slot.target) = value;
            return true;
        }
        if (value < std::numeric_limits<int32_t>::min() ||
            value > std::numeric_limits<int32_t>::max()) {
            return Fail(slot, Text(original) + " (out of range)");
        }
        *static_cast<int32_t*>(slot.target) = static_cast<int32_t>(value);
        return true;
    }

    template <class Original>
    bool StoreFloat(const Slot& slot, double value, const Original& original) {
        // Checked before the cast, as converting a double beyond float's range is undefined: 1e39
        // is refused, since the largest float is about 3.4e38.
        if (std::fabs(value) > std::numeric_limits<float>::max()) {
            return Fail(slot, Text(original) + " (out of range)");
        }
        *static_cast<float*>(slot.target) = static_cast<float>(value);
        return true;
    }

    // Call it after Next and before any Push for the failing value, so that the stack still
    // describes where that value sits.
    bool Fail(const Slot& slot, const std::string& found) {
        return FailAt(std::string("expected ") + Expected(slot.type->kind) + ", found " + found);
    }

    // Records the error with the path of the value being read ("records[2].created").
    bool FailAt(const std::string& message) {
        std::string path;
        // Walks from the root inwards. A record at field "records", an array with count 3 and a
        // record at field "created" give "records", "[2]" and ".created"; the count was already
        // raised for the current element, hence the minus one. A failure at the root finds an
        // empty stack and gets no path.
        for (const Frame& frame : stack_) {
            if (frame.kind == Frame::Record && frame.field) {
                if (!path.empty())
                    path.push_back('.');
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

// `target` must point to an object of the C++ type that `type` describes, because the handlers
// cast it without a check. Values are stored as they are read, so a failure part way leaves the
// earlier ones in place.
Status JsonRecordReader::ReadValue(std::string_view json, const JsonType& type, void* target) {
    if (type.kind != JsonKind::Record && type.kind != JsonKind::Array) {
        return Failure{"only records and arrays are read from JSON text"};
    }
    RecordSax sax(type, target);
    JsonScanner<RecordSax> scanner(json, sax);
    Status status = scanner.Scan();
    // When the handler stopped the scan, its message names the path and the expected type, so it
    // replaces the scanner's status; other failures are returned as the scanner reports them.
    if (!status && scanner.HandlerStopped())
        return Failure{sax.Error()};
    return status;
}

}  // namespace engine
