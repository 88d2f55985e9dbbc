#pragma once

#include <chrono>
#include <cstddef>

namespace engine {

// The limits every transfer runs under. They are settings of the installation.
struct HttpSettings {
    // Longest wait for the connection (TLS included).
    std::chrono::milliseconds connectTimeout{10'000};
    // Longest a whole transfer may take, from start to the last body byte.
    std::chrono::milliseconds totalTimeout{30'000};
    // A transfer slower than this many bytes a second for `lowSpeedTime` is ended.
    long lowSpeedBytesPerSecond = 1;
    std::chrono::seconds lowSpeedTime{10};
    // A response body larger than this is cut off and reported as a data-processing error.
    size_t maxBodyBytes = 8 * 1024 * 1024;
};

}  // namespace engine
