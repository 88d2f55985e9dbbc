#pragma once

#include <string>

namespace engine {

// The two key texts of the storage cipher: the storage password (KEY_1, from which the key
// is formed) and the storage salt (KEY_2, from which the IV is formed). They are installation
// settings, never constants in code (the app reads them with its settings). Every protected
// preference and every value holder uses the same two texts, so a build that is to read what an
// earlier build wrote must use its values.
struct StorageKeys {
    std::string key1;
    std::string key2;
};

}  // namespace engine
