#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/services/JsonRecord.h"

namespace engine {

// The one writer of JSON records (see JsonRecord.h for how a record is described).
//
// One object per record, fields in the listed order, no white space. Whole numbers as JSON
// integers; float and double as JSON numbers in plain decimal, never with an exponent, and in
// the shortest form that reads back as the same value (0.1f is 0.1); bools as true/false;
// texts as JSON strings (an empty text is ""); dates as "yyyy-MM-ddTHH:mm:ss.fffZ". Numbers
// never depend on the locale. JSON has no NaN or infinity: such a value is written as 0,
// with a warning in the log. Bytes of a text that are not valid UTF-8 are written as U+FFFD.
class JsonRecordWriter {
  public:
    template <JsonRecordType R>
    static std::string Write(const R& record) {
        std::string out;
        WriteValue(out, JsonTypeOf<R>(), &record);
        return out;
    }

    // A JSON array of objects, in order ("[]" when empty).
    template <JsonRecordType R>
    static std::string Write(const std::vector<R>& records) {
        std::string out;
        WriteValue(out, JsonTypeOf<std::vector<R>>(), &records);
        return out;
    }

    // The erased form: appends the value of `type` at `value` to `out`.
    static void WriteValue(std::string& out, const JsonType& type, const void* value);
    // Appends `text` as a JSON string, quotes included.
    static void WriteString(std::string& out, std::string_view text);
};

}  // namespace engine
