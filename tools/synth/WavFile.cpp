/*
 * Turns mono 16-bit samples into the bytes of a WAV file and back, in memory and on disk. Encode
 * writes a 44-byte header followed by the samples, and Save puts those bytes on disk; Load reads a
 * whole file and hands it to Decode, which walks the chunks until it has the samples. The helpers
 * handle integers byte by byte, low byte first, so the format does not depend on the machine's
 * byte order.
 */
#include "tools/synth/WavFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Numbrawl::synth {
namespace {

// Bits above the lowest 16 are dropped: 0x1234 goes out as 34 12.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

// There is no range check here: the caller must know that `at + 1` lies inside `in`.
uint32_t Get16(const std::vector<uint8_t>& in, size_t at) {
    return static_cast<uint32_t>(in[at]) | (static_cast<uint32_t>(in[at + 1]) << 8);
}

uint32_t Get32(const std::vector<uint8_t>& in, size_t at) {
    return Get16(in, at) | (Get16(in, at + 2) << 16);
}

bool TagAt(const std::vector<uint8_t>& in, size_t at, const char* tag) {
    return std::equal(tag, tag + 4, in.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

double WavFile::Peak() const {
    int peak = 0;
    // The sample is widened before abs because 32768 does not fit in int16_t. A sample of -32768
    // therefore gives a peak just above 1, and no samples give 0.
    for (int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak / 32767.0;
}

std::vector<uint8_t> WavFile::Encode() const {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes, plus the
    // samples.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<uint32_t>(sampleRate));
    Put32(out, static_cast<uint32_t>(sampleRate) * 2);
    Put16(out, 2);   // bytes per frame
    Put16(out, 16);  // bits per sample
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t s : samples)
        Put16(out, static_cast<uint16_t>(s));
    return out;
}

engine::Result<WavFile> WavFile::Decode(const std::vector<uint8_t>& in) {
    if (in.size() < 12 || !TagAt(in, 0, "RIFF") || !TagAt(in, 8, "WAVE"))
        return engine::Failure{"not a RIFF WAVE file"};
    WavFile wav;
    bool haveFormat = false;
    size_t at = 12;
    // Eight bytes must remain for a chunk's tag and size, which keeps both reads inside the
    // buffer.
    while (at + 8 <= in.size()) {
        const uint32_t size = Get32(in, at + 4);
        const size_t body = at + 8;
        // `body` is at most in.size() here, so the subtraction cannot wrap, while `body + size`
        // could where size_t has 32 bits.
        if (size > in.size() - body)
            return engine::Failure{"a chunk runs past the end of the file"};
        if (TagAt(in, at, "fmt ")) {
            if (size < 16)
                return engine::Failure{"the format chunk is too short"};
            if (Get16(in, body) != 1 || Get16(in, body + 2) != 1 || Get16(in, body + 14) != 16)
                return engine::Failure{"not mono 16-bit PCM"};
            wav.sampleRate = static_cast<int>(Get32(in, body + 4));
            if (wav.sampleRate <= 0)
                return engine::Failure{"no sample rate"};
            haveFormat = true;
        } else if (TagAt(in, at, "data")) {
            if (!haveFormat)
                return engine::Failure{"samples before the format"};
            // Halving drops an odd last byte. The first data chunk ends the walk.
            wav.samples.resize(size / 2);
            for (size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = static_cast<int16_t>(Get16(in, body + i * 2));
            return wav;
        }
        // A chunk of 5 bytes is followed by one pad byte, so the next one starts 6 bytes after
        // `body`.
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    return engine::Failure{"no samples"};
}

engine::Status WavFile::Save(const std::string& path) const {
    const std::vector<uint8_t> bytes = Encode();
    // The inner block closes the stream before the rename.
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return engine::Failure{"cannot write " + temporary};
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec)
        return engine::Failure{"cannot replace " + path + ": " + ec.message()};
    return {};
}

engine::Result<WavFile> WavFile::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return engine::Failure{"cannot read " + path};
    std::ostringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    const std::vector<uint8_t> bytes(content.begin(), content.end());
    auto wav = Decode(bytes);
    if (!wav)
        return engine::Failure{path + ": " + wav.Error()};
    return wav;
}

}  // namespace Numbrawl::synth
