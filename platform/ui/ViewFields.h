#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// Walks the fields of a panel's or pop-up's View struct by their declared names, so that
// whatever needs every handle of a screen (the automated test loop) finds a new handle as
// soon as it is declared, with no list kept beside the struct.
//
// A View is a plain aggregate of at most 24 fields with no base class: pointers to
// components (engine::Button*, engine::InputField*, ...), or std::vector / std::array of
// them. Other fields are skipped. The names come from the compiler's own spelling of a
// pointer to each field, which is fixed at compile time; GCC and Clang both spell it.
namespace kavo::viewfields {

struct AnyField {
    template <class T>
    constexpr operator T() const;  // never defined: only used unevaluated
};

// How many fields the aggregate V has.
template <class V, class... A>
constexpr std::size_t Count() {
    if constexpr (requires { V{A{}..., AnyField{}}; })
        return Count<V, A..., AnyField>();
    else
        return sizeof...(A);
}

// Every field of `v` as a tuple of pointers, in declaration order.
template <class V>
constexpr auto FieldPointers(const V& v) {
    constexpr std::size_t n = Count<V>();
    static_assert(n <= 24, "a View has at most 24 fields");
#define KAVO_VIEW_FIELDS(...)                                                              \
    {                                                                                      \
        const auto& [__VA_ARGS__] = v;                                                     \
        return std::apply([](const auto&... field) { return std::make_tuple(&field...); }, \
                          std::forward_as_tuple(__VA_ARGS__));                             \
    }
    if constexpr (n == 0)
        return std::tuple<>{};
    else if constexpr (n == 1)
        KAVO_VIEW_FIELDS(a)
    else if constexpr (n == 2)
        KAVO_VIEW_FIELDS(a, b)
    else if constexpr (n == 3)
        KAVO_VIEW_FIELDS(a, b, c)
    else if constexpr (n == 4)
        KAVO_VIEW_FIELDS(a, b, c, d)
    else if constexpr (n == 5)
        KAVO_VIEW_FIELDS(a, b, c, d, e)
    else if constexpr (n == 6)
        KAVO_VIEW_FIELDS(a, b, c, d, e, f)
    else if constexpr (n == 7)
        KAVO_VIEW_FIELDS(a, b, c, d, e, f, g)
    else if constexpr (n == 8)
        KAVO_VIEW_FIELDS(a, b, c, d, e, f, g, h)
    else if constexpr (n == 9)
        KAVO_VIEW_FIELDS(a, b, c, d, e, f, g, h, i)
    else if constexpr (n == 10)
        KAVO_VIEW_FIELDS(a, b, c, d, e, f, g, h, i, j)
    else if constexpr (n == 11)
        KAVO_VIEW_FIELDS(a, b, c, d, e, f, g, h, i, j, k)
    else if constexpr (n == 12)
        KAVO_VIEW_FIELDS(a, b, c, d, e, f, g, h, i, j, k, l)
    else if constexpr (n == 13)
        KAVO_VIEW_FIELDS(a, b, c, d, e, f, g, h, i, j, k, l, m)
    else if constexpr (n == 14)
        KAVO_VIEW_FIELDS(a, b, c, d, e, f, g, h, i, j, k, l, m, o)
    else if constexpr (n == 15)
        KAVO_VIEW_FIELDS(a, b, c, d, e, f, g, h, i, j, k, l, m, o, p)
    else if constexpr (n == 16)
        KAVO_VIEW_FIELDS(a, b, c, d, e, f, g, h, i, j, k, l, m, o, p, q)
    else if constexpr (n == 17)
        KAVO_VIEW_FIELDS(a, b, c, d, e, f, g, h, i, j, k, l, m, o, p, q, r)
    else if constexpr (n == 18)
        KAVO_VIEW_FIELDS(a, b, c, d, e, f, g, h, i, j, k, l, m, o, p, q, r, s)
    else if constexpr (n == 19)
        KAVO_VIEW_FIELDS(a, b, c, d, e, f, g, h, i, j, k, l, m, o, p, q, r, s, t)
    else if constexpr (n == 20)
        KAVO_VIEW_FIELDS(a, b, c, d, e, f, g, h, i, j, k, l, m, o, p, q, r, s, t, u)
    else if constexpr (n == 21)
        KAVO_VIEW_FIELDS(a, b, c, d, e, f, g, h, i, j, k, l, m, o, p, q, r, s, t, u, w)
    else if constexpr (n == 22)
        KAVO_VIEW_FIELDS(a, b, c, d, e, f, g, h, i, j, k, l, m, o, p, q, r, s, t, u, w, x)
    else if constexpr (n == 23)
        KAVO_VIEW_FIELDS(a, b, c, d, e, f, g, h, i, j, k, l, m, o, p, q, r, s, t, u, w, x, y)
    else
        KAVO_VIEW_FIELDS(a, b, c, d, e, f, g, h, i, j, k, l, m, o, p, q, r, s, t, u, w, x, y, z)
#undef KAVO_VIEW_FIELDS
}

template <class V>
struct Wrapper {
    const V value;
};
// Declared only: its fields' addresses are constants the compiler can spell.
template <class V>
extern const Wrapper<V> kFake;

template <auto* P>
constexpr std::string_view Spelling() {
    return __PRETTY_FUNCTION__;
}

// The declared name of field I of V.
template <class V, std::size_t I>
constexpr std::string_view Name() {
    constexpr std::string_view s = Spelling<std::get<I>(FieldPointers(kFake<V>.value))>();
    constexpr std::size_t end = s.find(')', s.find("P = "));
    constexpr std::size_t dot = s.rfind("::", end);
    constexpr std::size_t start = dot == std::string_view::npos ? 0 : dot + 2;
    return s.substr(start, end - start);
}

template <class T>
struct IsSequence : std::false_type {};
template <class T, class A>
struct IsSequence<std::vector<T, A>> : std::true_type {};
template <class T, std::size_t N>
struct IsSequence<std::array<T, N>> : std::true_type {};

// Calls sink(name, index, pointer) for every pointer field of `view`; index is -1 for a
// single handle and the position for an element of a list. Null pointers are passed too.
template <class V, class Sink>
void ForEach(const V& view, Sink&& sink) {
    const auto pointers = FieldPointers(view);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (
            [&] {
                const auto& field = *std::get<I>(pointers);
                using F = std::remove_cvref_t<decltype(field)>;
                if constexpr (std::is_pointer_v<F>) {
                    sink(Name<V, I>(), -1, field);
                } else if constexpr (IsSequence<F>::value) {
                    if constexpr (std::is_pointer_v<typename F::value_type>) {
                        int index = 0;
                        for (const auto* element : field)
                            sink(Name<V, I>(), index++, element);
                    }
                }
            }(),
            ...);
    }
    (std::make_index_sequence<Count<V>()>{});
}

}  // namespace kavo::viewfields
