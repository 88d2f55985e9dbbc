#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/Result.h"

namespace Numbrawl::synth {

// Mono 16-bit PCM WAV, the form the game's sounds are committed in (small, and decoded by
// the mixer without any codec).
struct WavFile {
    int sampleRate = 22050;
    std::vector<int16_t> samples;

    double Seconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
    // The loudest sample as a fraction of full scale.
    double Peak() const;

    // The bytes of the file: RIFF header, "fmt " and "data" chunks.
    std::vector<uint8_t> Encode() const;
    // Reads what Encode writes (other chunks are skipped); anything else is refused with
    // the reason.
    static engine::Result<WavFile> Decode(const std::vector<uint8_t>& bytes);

    // The file written as a whole (to a temporary name, then renamed over the old one).
    engine::Status Save(const std::string& path) const;
    static engine::Result<WavFile> Load(const std::string& path);
};

}  // namespace Numbrawl::synth
