/*
 * Turns typed values into JSON text by walking their type descriptions. WriteValue picks a case by
 * the kind of the value and sends records and arrays to WriteRecord and WriteArray, which call it
 * again for each field or element. The output is appended to one string passed down by reference,
 * so no step may clear it or count on it being empty.
 */
#include "engine/services/JsonRecordWriter.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/services/Utf8.h"

namespace engine {
namespace {

template <class Integer>
void WriteInteger(std::string& out, Integer value) {
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so the conversion can't
    // run out of room and `ec` needs no check.
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

// A template, so that a float is converted as a float: widening 0.1f to double first would give
// 0.10000000149011612.
template <class Floating>
void WriteFloating(std::string& out, Floating value) {
    // to_chars would give "inf" or "nan" here, which would make the whole output invalid JSON.
    if (!std::isfinite(value)) {
        Log::Warning("JSON: a number that is not finite was written as 0");
        out.push_back('0');
        return;
    }
    // Fixed notation with the fewest digits that read back as the same value. The largest
    // double needs 309 digits before the point; the smallest, about 330 after it.
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) {
        out.push_back('0');
        return;
    }
    out.append(buffer, end);
}

// `record` is untyped: each field's accessor turns it into a pointer to that field, and the
// field's type says how to read it. A schema with no fields gives {}.
void WriteRecord(std::string& out, const JsonRecordSchema& schema, const void* record) {
    out.push_back('{');
    for (size_t i = 0; i < schema.count; ++i) {
        const JsonFieldInfo& field = schema.fields[i];
        if (i > 0)
            out.push_back(',');
        JsonRecordWriter::WriteString(out, field.key);
        out.push_back(':');
        JsonRecordWriter::WriteValue(out, *field.type, field.accessConst(field.definition, record));
    }
    out.push_back('}');
}

void WriteArray(std::string& out, const JsonArrayOps& ops, const void* vector) {
    out.push_back('[');
    size_t size = ops.size(vector);
    for (size_t i = 0; i < size; ++i) {
        if (i > 0)
            out.push_back(',');
        JsonRecordWriter::WriteValue(out, *ops.element, ops.at(vector, i));
    }
    out.push_back(']');
}

}  // namespace

// `value` must point to an object of the type its case casts to, as the casts check nothing. There
// is no default: a kind without a case would append nothing and leave a key with no value.
void JsonRecordWriter::WriteValue(std::string& out, const JsonType& type, const void* value) {
    switch (type.kind) {
        case JsonKind::Int32:
            WriteInteger(out, *static_cast<const int32_t*>(value));
            break;
        case JsonKind::Int64:
            WriteInteger(out, *static_cast<const int64_t*>(value));
            break;
        case JsonKind::Float:
            WriteFloating(out, *static_cast<const float*>(value));
            break;
        case JsonKind::Double:
            WriteFloating(out, *static_cast<const double*>(value));
            break;
        case JsonKind::Bool:
            out.append(*static_cast<const bool*>(value) ? "true" : "false");
            break;
        case JsonKind::Text:
            WriteString(out, *static_cast<const std::string*>(value));
            break;
        case JsonKind::Date:
            out.push_back('"');
            out.append(static_cast<const DateTime*>(value)->ToIsoString());
            out.push_back('"');
            break;
        case JsonKind::Record:
            WriteRecord(out, *type.record, value);
            break;
        case JsonKind::Array:
            WriteArray(out, *type.array, value);
            break;
    }
}

void JsonRecordWriter::WriteString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            // Plain ASCII: copy the whole run at once.
            size_t start = i;
            while (i < text.size()) {
                unsigned char d = static_cast<unsigned char>(text[i]);
                if (d < 0x20 || d >= 0x80 || d == '"' || d == '\\')
                    break;
                ++i;
            }
            out.append(text.data() + start, i - start);
            continue;
        }
        // `continue` in these cases goes on with the outer loop. What is left for the code after
        // the switch is the other control characters and the bytes from 0x80 up.
        switch (c) {
            case '"':
                out.append("\\\"");
                ++i;
                continue;
            case '\\':
                out.append("\\\\");
                ++i;
                continue;
            case '\b':
                out.append("\\b");
                ++i;
                continue;
            case '\f':
                out.append("\\f");
                ++i;
                continue;
            case '\n':
                out.append("\\n");
                ++i;
                continue;
            case '\r':
                out.append("\\r");
                ++i;
                continue;
            case '\t':
                out.append("\\t");
                ++i;
                continue;
            default:
                break;
        }
        if (c < 0x20) {
            out.append("\\u00");
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0f]);
            ++i;
            continue;
        }
        size_t length = Utf8SequenceLength(text.substr(i));
        // Just one byte is skipped, so valid text right after a bad byte is kept, and two bad
        // bytes in a row give two replacement characters.
        if (length == 0) {
            out.append("\xef\xbf\xbd");  // U+FFFD for a byte that is not UTF-8
            ++i;
        } else {
            out.append(text.data() + i, length);
            i += length;
        }
    }
    out.push_back('"');
}

}  // namespace engine
