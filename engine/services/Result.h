#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

// Why an operation failed, in words a log line or a developer can act on.
struct Failure {
    std::string message;
};

// The value of an operation that can fail, or the reason it failed. A failed result holds
// no value; asking it for one throws std::logic_error with the reason.
template <class T>
class Result {
  public:
    Result(T value) : value_(std::move(value)) {}                    // NOLINT: implicit on purpose
    Result(Failure failure) : error_(std::move(failure.message)) {}  // NOLINT

    bool Ok() const { return value_.has_value(); }
    explicit operator bool() const { return Ok(); }

    const T& Value() const& {
        Check();
        return *value_;
    }
    T& Value() & {
        Check();
        return *value_;
    }
    T&& Value() && {
        Check();
        return std::move(*value_);
    }

    // Empty for a success.
    const std::string& Error() const { return error_; }

  private:
    void Check() const {
        if (!value_)
            throw std::logic_error("no value: " + error_);
    }

    std::optional<T> value_;
    std::string error_;
};

// The outcome of an operation that returns nothing but can fail.
template <>
class Result<void> {
  public:
    Result() = default;
    Result(Failure failure) : ok_(false), error_(std::move(failure.message)) {}  // NOLINT

    bool Ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const std::string& Error() const { return error_; }

  private:
    bool ok_ = true;
    std::string error_;
};

using Status = Result<void>;

}  // namespace engine
