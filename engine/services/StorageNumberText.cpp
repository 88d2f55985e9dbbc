/*
 * Turns numbers into text and back with std::to_chars and std::from_chars, which ignore the
 * locale. The public methods pick the type and precision, and the templates do the work. Parsing
 * trims white space, handles the sign where from_chars would not, and then demands that the whole
 * remaining text is consumed.
 */
#include "engine/services/StorageNumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {
namespace {

// Spelled out because std::isspace depends on the C locale.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Rounds to the given number of significant digits and uses an exponent when it is below -4 or not
// below the precision. With precision 7, 1234567 stays "1234567", while 10000000 has exponent 7
// and becomes "1E+07".
template <class T>
std::string FormatGeneral(T value, int precision) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    // The exponent is written with a capital E, as the general format has it.
    for (char& c : text) {
        if (c == 'e')
            c = 'E';
    }
    return text;
}

// Reads a whole decimal integer or nothing: " +42 " gives 42, while "12x" and "1.5" stop early and
// give nothing. For int32_t, "2147483648" is out of range and gives nothing either.
template <class T>
std::optional<T> ParseInteger(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        // from_chars takes a minus but no plus, so the plus is removed here. Without the check
        // that follows, "+-5" would then read as -5.
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+'))
            return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Takes the sign off first and applies it at the end, because from_chars does not accept a plus. A
// second sign, as in "+-1", fails the digit test below.
template <class T>
std::optional<T> ParseFloating(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    std::string_view body = text;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    // The sign has no effect here, so "-NaN" also reads as NaN.
    if (body == "NaN")
        return std::numeric_limits<T>::quiet_NaN();
    if (body == "Infinity") {
        return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    }
    // Digits only from here: from_chars would also take "inf" and "nan" spellings, which the
    // stored form never uses.
    if (body.empty() || !((body.front() >= '0' && body.front() <= '9') || body.front() == '.')) {
        return std::nullopt;
    }
    T value{};
    auto [end, ec] =
        std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    // A value too large for T is refused, not turned into infinity: "1e400" gives nothing as a
    // double. "1.5x" is refused because the end is not reached.
    if (ec != std::errc() || end != body.data() + body.size())
        return std::nullopt;
    // Negating the parsed value keeps the sign of zero, so "-0" reads as negative zero.
    return negative ? -value : value;
}

}  // namespace

std::string StorageNumberText::Format(int32_t value) {
    return std::to_string(value);
}
std::string StorageNumberText::Format(int64_t value) {
    return std::to_string(value);
}
// Seven digits do not identify every float, so a value read back can differ slightly from the one
// written.
std::string StorageNumberText::Format(float value) {
    return FormatGeneral(value, 7);
}
// Fifteen digits hide small binary errors, so 0.1 + 0.2 is written as "0.3", and reading that back
// gives a slightly different double.
std::string StorageNumberText::Format(double value) {
    return FormatGeneral(value, 15);
}

std::optional<int32_t> StorageNumberText::ParseInt(std::string_view text) {
    return ParseInteger<int32_t>(text);
}
std::optional<int64_t> StorageNumberText::ParseLong(std::string_view text) {
    return ParseInteger<int64_t>(text);
}
std::optional<float> StorageNumberText::ParseFloat(std::string_view text) {
    return ParseFloating<float>(text);
}
std::optional<double> StorageNumberText::ParseDouble(std::string_view text) {
    return ParseFloating<double>(text);
}

}  // namespace engine
