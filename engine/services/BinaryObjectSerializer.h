#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

// The binary form of values saved with Encryption::SaveSerializeObject. Serialisable are:
// arithmetic types and enumerations (little-endian, fixed width), std::string, std::vector and
// std::map of serialisable values, and any type with a member
//     template <class Archive> void Serialize(Archive& archive) { archive(a, b, c); }
// that lists its fields in order. The form starts with a one-byte format mark; counts and
// lengths are 32-bit. Reading checks every length against the bytes that remain and requires
// the input to be used up exactly, so damaged bytes are refused rather than half-read.
class BinaryObjectSerializer {
  public:
    static constexpr uint8_t kFormatMark = 0x4B;

    template <class T>
    static std::vector<uint8_t> Serialize(const T& value) {
        Writer writer;
        writer.bytes.push_back(kFormatMark);
        writer(value);
        return std::move(writer.bytes);
    }

    // Fills `value` and returns true, or returns false (value then unspecified).
    template <class T>
    static bool Deserialize(std::span<const uint8_t> bytes, T& value) {
        if (bytes.empty() || bytes[0] != kFormatMark)
            return false;
        Reader reader{bytes.subspan(1)};
        reader(value);
        return reader.ok && reader.rest.empty();
    }

  private:
    template <class T>
    static constexpr bool kIsScalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;

    struct Writer {
        std::vector<uint8_t> bytes;

        template <class... Ts>
        void operator()(const Ts&... values) {
            (Write(values), ...);
        }

        template <class T>
        void Write(const T& value) {
            if constexpr (kIsScalar<T>) {
                WriteScalar(value);
            } else if constexpr (std::is_same_v<T, std::string>) {
                WriteCount(value.size());
                bytes.insert(bytes.end(), value.begin(), value.end());
            } else if constexpr (requires {
                                     typename T::value_type;
                                     value.begin();
                                     value.size();
                                 }) {
                WriteCount(value.size());
                for (const auto& item : value)
                    WriteItem(item);
            } else {
                const_cast<T&>(value).Serialize(*this);
            }
        }

        template <class A, class B>
        void WriteItem(const std::pair<A, B>& item) {
            Write(item.first);
            Write(item.second);
        }
        template <class T>
        void WriteItem(const T& item) {
            Write(item);
        }

        void WriteCount(size_t count) { WriteScalar(static_cast<uint32_t>(count)); }

        template <class T>
        void WriteScalar(T value) {
            using U = std::conditional_t<std::is_same_v<T, bool>, uint8_t, T>;
            U v = static_cast<U>(value);
            uint8_t raw[sizeof(U)];
            std::memcpy(raw, &v, sizeof(U));
            if constexpr (std::endian::native == std::endian::big) {
                for (size_t i = sizeof(U); i-- > 0;)
                    bytes.push_back(raw[i]);
            } else {
                bytes.insert(bytes.end(), raw, raw + sizeof(U));
            }
        }
    };

    struct Reader {
        std::span<const uint8_t> rest;
        bool ok = true;

        template <class... Ts>
        void operator()(Ts&... values) {
            (Read(values), ...);
        }

        template <class T>
        void Read(T& value) {
            if (!ok)
                return;
            if constexpr (kIsScalar<T>) {
                ReadScalar(value);
            } else if constexpr (std::is_same_v<T, std::string>) {
                size_t count = ReadCount();
                if (!ok)
                    return;
                value.assign(reinterpret_cast<const char*>(rest.data()), count);
                rest = rest.subspan(count);
            } else if constexpr (requires { typename T::mapped_type; }) {
                size_t count = ReadCount();
                value.clear();
                for (size_t i = 0; ok && i < count; ++i) {
                    typename T::key_type k{};
                    typename T::mapped_type m{};
                    Read(k);
                    Read(m);
                    if (ok)
                        value.emplace(std::move(k), std::move(m));
                }
            } else if constexpr (requires {
                                     typename T::value_type;
                                     value.push_back({});
                                 }) {
                size_t count = ReadCount();
                value.clear();
                for (size_t i = 0; ok && i < count; ++i) {
                    typename T::value_type item{};
                    Read(item);
                    if (ok)
                        value.push_back(std::move(item));
                }
            } else {
                value.Serialize(*this);
            }
        }

        // A count never exceeds the bytes that remain, so damaged counts cannot make the
        // reader loop or allocate beyond the size of its input.
        size_t ReadCount() {
            uint32_t count = 0;
            ReadScalar(count);
            if (ok && count > rest.size())
                ok = false;
            return ok ? count : 0;
        }

        template <class T>
        void ReadScalar(T& value) {
            using U = std::conditional_t<std::is_same_v<T, bool>, uint8_t, T>;
            if (rest.size() < sizeof(U)) {
                ok = false;
                return;
            }
            uint8_t raw[sizeof(U)];
            if constexpr (std::endian::native == std::endian::big) {
                for (size_t i = 0; i < sizeof(U); ++i)
                    raw[i] = rest[sizeof(U) - 1 - i];
            } else {
                std::memcpy(raw, rest.data(), sizeof(U));
            }
            rest = rest.subspan(sizeof(U));
            U v{};
            std::memcpy(&v, raw, sizeof(U));
            if constexpr (std::is_same_v<T, bool>) {
                if (v > 1)
                    ok = false;
                value = v == 1;
            } else {
                value = static_cast<T>(v);
            }
        }
    };
};

}  // namespace engine
