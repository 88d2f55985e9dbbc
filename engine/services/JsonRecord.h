#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/services/DateTime.h"

namespace engine {

// How a record is described for JSON: once, as a list of (key, member) pairs, from which the
// one reader (JsonRecordReader) and the one writer (JsonRecordWriter) do all the work.
//
//     struct PotInfo {
//         DateTime start_date;
//         DateTime end_date;
//         int64_t total_pot = 0;
//         int64_t pot_remaining = 0;
//
//         static constexpr auto JsonFields() {
//             return std::tuple{JsonField("start_date", &PotInfo::start_date),
//                               JsonField("end_date", &PotInfo::end_date),
//                               JsonField("total_pot", &PotInfo::total_pot),
//                               JsonField("pot_remaining", &PotInfo::pot_remaining)};
//         }
//     };
//
// Member types: int32_t, int64_t, float, double, bool, std::string, DateTime, another record
// (a type with JsonFields), and std::vector of any of these. The list's order is the order
// the writer writes; a member that is not listed is neither read nor written. A record must
// be default-constructible: its default member values are what a missing key leaves.

enum class JsonKind : uint8_t { Int32, Int64, Float, Double, Bool, Text, Date, Record, Array };

struct JsonType;

// One listed member, with its type erased so that one reader and one writer serve all records.
struct JsonFieldInfo {
    std::string_view key;
    const JsonType* type;
    const void* definition;  // the JsonFieldDefinition this entry was made from
    void* (*access)(const void* definition, void* record);
    const void* (*accessConst)(const void* definition, const void* record);
};

struct JsonRecordSchema {
    const JsonFieldInfo* fields;
    size_t count;
};

// What the reader and the writer need to fill and walk one std::vector<T>.
struct JsonArrayOps {
    const JsonType* element;
    size_t (*size)(const void* vector);
    const void* (*at)(const void* vector, size_t index);
    void (*clear)(void* vector);
    // Appends a default element and returns it.
    void* (*append)(void* vector);
};

struct JsonType {
    JsonKind kind;
    const JsonRecordSchema* record = nullptr;  // for Record
    const JsonArrayOps* array = nullptr;       // for Array
};

template <class Record, class Member>
struct JsonFieldDefinition {
    std::string_view key;
    Member Record::*member;
};

// One entry of a record's field list.
template <class Record, class Member>
constexpr JsonFieldDefinition<Record, Member> JsonField(std::string_view key,
                                                        Member Record::*member) {
    return {key, member};
}

template <class T>
concept JsonRecordType = requires {
    T::JsonFields();
};

namespace json_detail {

template <class T>
struct TypeOf;

template <class T, JsonKind K>
struct Scalar {
    static constexpr JsonType value{K};
};
template <>
struct TypeOf<int32_t> : Scalar<int32_t, JsonKind::Int32> {};
template <>
struct TypeOf<int64_t> : Scalar<int64_t, JsonKind::Int64> {};
template <>
struct TypeOf<float> : Scalar<float, JsonKind::Float> {};
template <>
struct TypeOf<double> : Scalar<double, JsonKind::Double> {};
template <>
struct TypeOf<bool> : Scalar<bool, JsonKind::Bool> {};
template <>
struct TypeOf<std::string> : Scalar<std::string, JsonKind::Text> {};
template <>
struct TypeOf<DateTime> : Scalar<DateTime, JsonKind::Date> {};

template <class Record, class Member>
void* Access(const void* definition, void* record) {
    auto* d = static_cast<const JsonFieldDefinition<Record, Member>*>(definition);
    return &(static_cast<Record*>(record)->*(d->member));
}

template <class Record, class Member>
const void* AccessConst(const void* definition, const void* record) {
    auto* d = static_cast<const JsonFieldDefinition<Record, Member>*>(definition);
    return &(static_cast<const Record*>(record)->*(d->member));
}

template <class Record, class Member>
constexpr JsonFieldInfo Erase(const JsonFieldDefinition<Record, Member>& d) {
    static_assert(std::is_default_constructible_v<Member>, "record members need a default");
    return {d.key, &TypeOf<Member>::value, &d, &Access<Record, Member>,
            &AccessConst<Record, Member>};
}

template <class Record>
struct Schema {
    static constexpr auto definitions = Record::JsonFields();
    static constexpr auto fields = std::apply(
        [](const auto&... d) { return std::array<JsonFieldInfo, sizeof...(d)>{Erase(d)...}; },
        definitions);
    static constexpr JsonRecordSchema value{fields.data(), fields.size()};
};

template <JsonRecordType Record>
struct TypeOf<Record> {
    static constexpr JsonType value{JsonKind::Record, &Schema<Record>::value};
};

template <class T>
struct TypeOf<std::vector<T>> {
    static size_t Size(const void* v) { return static_cast<const std::vector<T>*>(v)->size(); }
    static const void* At(const void* v, size_t i) {
        return &(*static_cast<const std::vector<T>*>(v))[i];
    }
    static void Clear(void* v) { static_cast<std::vector<T>*>(v)->clear(); }
    static void* Append(void* v) { return &static_cast<std::vector<T>*>(v)->emplace_back(); }

    static constexpr JsonArrayOps ops{&TypeOf<T>::value, &Size, &At, &Clear, &Append};
    static constexpr JsonType value{JsonKind::Array, nullptr, &ops};
};

// std::vector<bool> has no addressable elements; use std::vector<int32_t> for flags.
template <>
struct TypeOf<std::vector<bool>>;

}  // namespace json_detail

// The erased description of T, for the reader and the writer.
template <class T>
constexpr const JsonType& JsonTypeOf() {
    return json_detail::TypeOf<T>::value;
}

}  // namespace engine
