#pragma once

#include <string_view>
#include <vector>

#include "engine/services/JsonRecord.h"
#include "engine/services/Result.h"

namespace engine {

// The one reader of JSON records (see JsonRecord.h for how a record is described).
//
// - Each key of an object goes to the field of exactly that name, else to the first field
//   whose name matches it without regard to (ASCII) case; keys that match no field are
//   ignored, whatever they hold. A key given twice takes its last value.
// - A missing key leaves the field at its default.
// - Numbers: a whole-number field takes a JSON number that is a whole number within its
//   range (5 and 5.0, not 5.5); float and double fields take any JSON number.
// - A JSON null in a number or bool field is an error. Null in a text field reads as the
//   empty text; null in a date, record or array field leaves it at its default.
// - Dates are read only in the exact form "yyyy-MM-ddTHH:mm:ss.fffZ"; a text in any other
//   form leaves the date unset.
// - A value of the wrong JSON type (a text in a number field, a number in a text field,
//   a number where an object is due, ...) is an error.
// - The text must be one whole, valid JSON value (UTF-8, nothing after it, nested at most
//   256 levels deep).
// Errors name the field ("records[2].created: ...") and never escape as exceptions.
class JsonRecordReader {
  public:
    // Reads a JSON object into `out`. On success `out` is the record read over a default
    // record; on failure `out` is left untouched.
    template <JsonRecordType R>
    static Status Read(std::string_view json, R& out) {
        R fresh{};
        Status status = ReadValue(json, JsonTypeOf<R>(), &fresh);
        if (status)
            out = std::move(fresh);
        return status;
    }

    // Reads a JSON array of objects, with the same rules.
    template <JsonRecordType R>
    static Status Read(std::string_view json, std::vector<R>& out) {
        std::vector<R> fresh;
        Status status = ReadValue(json, JsonTypeOf<std::vector<R>>(), &fresh);
        if (status)
            out = std::move(fresh);
        return status;
    }

    // The erased form: reads a value of `type` into `target` (which must be of that type).
    static Status ReadValue(std::string_view json, const JsonType& type, void* target);
};

}  // namespace engine
