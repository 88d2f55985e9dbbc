#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Result.h"

namespace kavo {

// Splits a JSON array into the JSON texts of its elements, so that each element can be read
// as a record on its own and one bad element does not lose the others.
class JsonArrayElements {
  public:
    // The elements' texts, in order; fails when the text is not one strict JSON array (as the
    // record reader reads JSON) or is nested too deep.
    static engine::Result<std::vector<std::string>> Split(std::string_view json);
};

}  // namespace kavo
