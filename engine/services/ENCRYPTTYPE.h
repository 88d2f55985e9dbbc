#pragma once

namespace engine {

// The kind of value an EncryptedVariable holds.
enum class ENCRYPTTYPE {
    NONE = 0,
    DOUBLE = 1,
    FLOAT = 2,
    INT = 3,
    STRING = 4,
    LONG = 5,
};

}  // namespace engine
