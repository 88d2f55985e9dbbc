#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The decimal texts that stored numbers are enciphered as, and the reading of them back.
// The texts never depend on the device's locale, so a value written on one device reads the
// same on any other:
//   - integers: decimal digits with a leading "-" when negative;
//   - float: the general format with at most 7 significant digits ("3.141593", "1E+07");
//   - double: the general format with at most 15 significant digits;
//   - "NaN", "Infinity" and "-Infinity" for the values that have no digits.
// Reading accepts surrounding white space and a leading "+" or "-"; a number outside the
// type's range, trailing garbage or the empty text does not read. Stateless.
class StorageNumberText {
  public:
    static std::string Format(int32_t value);
    static std::string Format(int64_t value);
    static std::string Format(float value);
    static std::string Format(double value);

    static std::optional<int32_t> ParseInt(std::string_view text);
    static std::optional<int64_t> ParseLong(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<double> ParseDouble(std::string_view text);
};

}  // namespace engine
