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
// A View is a plain aggregate of at most 48 fields with no base class: pointers to
// components (engine::Button*, engine::InputField*, ...), or std::vector / std::array of
// them. Other fields are skipped. The names come from the compiler's own spelling of a
// pointer to each field, which is fixed at compile time; GCC and Clang both spell it.
namespace kavo::viewfields {

// Stands in for a field value of whatever type, since it claims to convert to every T. A
// std::vector or std::array field takes one AnyField as a whole, so it counts as one field
// whatever its length.
struct AnyField {
    template <class T>
    constexpr operator T() const;  // never defined: only used unevaluated
};

// How many fields the aggregate V has.
template <class V, class... A>
constexpr std::size_t Count() {
    // Tries to brace-initialise V with one more AnyField than the pack A already holds, and
    // recurses while that compiles. For a struct of two pointers, one and two initialisers compile
    // and three do not, so the recursion stops with two types in A and returns 2. A base class
    // would take an initialiser of its own and put the count out of step with the names bound in
    // FieldPointers.
    if constexpr (requires { V{A{}..., AnyField{}}; })
        return Count<V, A..., AnyField>();
    else
        return sizeof...(A);
}

// Every field of `v` as a tuple of pointers, in declaration order.
template <class V>
constexpr auto FieldPointers(const V& v) {
    // The count depends on V alone, so it is a constant even though v is a run-time reference.
    // That is what lets the if constexpr chain below choose a branch.
    constexpr std::size_t n = Count<V>();
    // The last branch of the chain is a plain else that binds 48 names without testing n. This
    // check keeps larger structs out of it and gives a readable message in place of a binding
    // error.
    static_assert(n <= 48, "a View has at most 48 fields");
// A structured binding needs its names written out, one for each field, so every count has its own
// branch and this macro supplies the shared body. Binding by const reference matters: f0, f1 and
// so on then name the fields of v itself, and the returned pointers point into v. With a copy they
// would dangle on return. The pointers are good only as long as v lives.
#define KAVO_VIEW_FIELDS(...)                                                              \
    {                                                                                      \
        const auto& [__VA_ARGS__] = v;                                                     \
        return std::apply([](const auto&... field) { return std::make_tuple(&field...); }, \
                          std::forward_as_tuple(__VA_ARGS__));                             \
    }
    // Only the branch for the actual count is instantiated; the others would not compile, as their
    // number of names differs from the number of fields. An empty struct gives an empty tuple. To
    // raise the limit, turn the final else into a test for 48, add the longer branches after it,
    // and change the static_assert to match.
    if constexpr (n == 0)
        return std::tuple<>{};
    else if constexpr (n == 1)
        KAVO_VIEW_FIELDS(f0)
    else if constexpr (n == 2)
        KAVO_VIEW_FIELDS(f0, f1)
    else if constexpr (n == 3)
        KAVO_VIEW_FIELDS(f0, f1, f2)
    else if constexpr (n == 4)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3)
    else if constexpr (n == 5)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4)
    else if constexpr (n == 6)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5)
    else if constexpr (n == 7)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6)
    else if constexpr (n == 8)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7)
    else if constexpr (n == 9)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8)
    else if constexpr (n == 10)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9)
    else if constexpr (n == 11)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10)
    else if constexpr (n == 12)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11)
    else if constexpr (n == 13)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12)
    else if constexpr (n == 14)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13)
    else if constexpr (n == 15)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14)
    else if constexpr (n == 16)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15)
    else if constexpr (n == 17)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16)
    else if constexpr (n == 18)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17)
    else if constexpr (n == 19)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18)
    else if constexpr (n == 20)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19)
    else if constexpr (n == 21)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19, f20)
    else if constexpr (n == 22)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19, f20, f21)
    else if constexpr (n == 23)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19, f20, f21, f22)
    else if constexpr (n == 24)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19, f20, f21, f22, f23)
    else if constexpr (n == 25)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19, f20, f21, f22, f23, f24)
    else if constexpr (n == 26)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19, f20, f21, f22, f23, f24, f25)
    else if constexpr (n == 27)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19, f20, f21, f22, f23, f24, f25, f26)
    else if constexpr (n == 28)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27)
    else if constexpr (n == 29)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28)
    else if constexpr (n == 30)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29)
    else if constexpr (n == 31)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30)
    else if constexpr (n == 32)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31)
    else if constexpr (n == 33)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31,
                         f32)
    else if constexpr (n == 34)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31,
                         f32, f33)
    else if constexpr (n == 35)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31,
                         f32, f33, f34)
    else if constexpr (n == 36)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31,
                         f32, f33, f34, f35)
    else if constexpr (n == 37)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31,
                         f32, f33, f34, f35, f36)
    else if constexpr (n == 38)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31,
                         f32, f33, f34, f35, f36, f37)
    else if constexpr (n == 39)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31,
                         f32, f33, f34, f35, f36, f37, f38)
    else if constexpr (n == 40)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31,
                         f32, f33, f34, f35, f36, f37, f38, f39)
    else if constexpr (n == 41)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31,
                         f32, f33, f34, f35, f36, f37, f38, f39, f40)
    else if constexpr (n == 42)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31,
                         f32, f33, f34, f35, f36, f37, f38, f39, f40, f41)
    else if constexpr (n == 43)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31,
                         f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42)
    else if constexpr (n == 44)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31,
                         f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43)
    else if constexpr (n == 45)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31,
                         f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43, f44)
    else if constexpr (n == 46)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31,
                         f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45)
    else if constexpr (n == 47)
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31,
                         f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46)
    else
        KAVO_VIEW_FIELDS(f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
                         f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31,
                         f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46,
                         f47)
#undef KAVO_VIEW_FIELDS
}

// Holds the V whose field addresses Name asks for, as kFake<V>.value. No View is constructed for
// this, because kFake is declared without a definition and only addresses inside it are formed;
// its contents are never read.
template <class V>
struct Wrapper {
    const V value;
};
// Declared only: its fields' addresses are constants the compiler can spell.
template <class V>
extern const Wrapper<V> kFake;

// Each field address is a different template argument, so each field gets its own instantiation
// with its own function text. That text contains the argument, and with it the field's name. The
// parameter must keep the name P, because Name searches the text for "P = ".
template <auto* P>
constexpr std::string_view Spelling() {
    return __PRETTY_FUNCTION__;
}

// The declared name of field I of V.
template <class V, std::size_t I>
constexpr std::string_view Name() {
    // The field address has to be a constant to serve as a template argument. An address within
    // kFake is one, while an address within a screen's live View is not.
    constexpr std::string_view s = Spelling<std::get<I>(FieldPointers(kFake<V>.value))>();
    // The search for the closing parenthesis starts at "P = " because the text before it already
    // holds one, in Spelling's own parameter list.
    constexpr std::size_t end = s.find(')', s.find("P = "));
    // Searching backwards from end finds the last qualifier before the field name and ignores any
    // "::" later in the text. From "P = (& ... View::closeButton)" the two searches leave
    // closeButton.
    constexpr std::size_t dot = s.rfind("::", end);
    constexpr std::size_t start = dot == std::string_view::npos ? 0 : dot + 2;
    // The result is a view into the function's static text, so it stays valid for the whole run
    // and may be kept. It is not null-terminated at the end of the name, so use its length and
    // don't treat data() as a C string.
    return s.substr(start, end - start);
}

// Picks out the two list types that ForEach opens up: std::vector with any allocator and
// std::array of any size. The match is on the exact type, so const and references must be removed
// first, as ForEach does. Any other container stays false and its field is skipped.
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
    // These are addresses in the caller's view, so ForEach sees the handles as they are at the
    // time of the call. Nothing is cached between calls.
    const auto pointers = FieldPointers(view);
    // The lambda is called at once to obtain the indices 0 to n-1 as a pack. The comma fold then
    // handles the fields strictly in declaration order, and with no fields it does nothing.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (
            [&] {
                // decltype(field) is a reference to const. Without removing both, neither the
                // pointer test nor IsSequence would match and every field would be skipped.
                const auto& field = *std::get<I>(pointers);
                using F = std::remove_cvref_t<decltype(field)>;
                // The sink receives the field's declared pointer type, which differs from field to
                // field, so its last parameter has to be generic, like the auto* in
                // ViewHandles::Declare.
                if constexpr (std::is_pointer_v<F>) {
                    sink(Name<V, I>(), -1, field);
                } else if constexpr (IsSequence<F>::value) {
                    // A list whose elements are not pointers is passed over, just like a plain
                    // field of another type.
                    if constexpr (std::is_pointer_v<typename F::value_type>) {
                        // The index advances for null elements too, so it is the true position in
                        // the list. A list of three under the name tabs yields tabs 0, 1 and 2; an
                        // empty list makes no call, so the sink never hears of that field.
                        int index = 0;
                        // Elements arrive as pointers to const, unlike single handles, which keep
                        // their declared type. ViewHandles::Declare casts that const away before
                        // it passes the pointer on.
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
