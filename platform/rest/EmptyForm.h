#pragma once

#include <string_view>

namespace kavo {

// The empty form of a GET: it carries no fields, only the content type a form is sent with.
struct EmptyForm {
    static constexpr std::string_view kContentType = "application/x-www-form-urlencoded";
};

}  // namespace kavo
