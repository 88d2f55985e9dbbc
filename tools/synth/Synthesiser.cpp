/*
 * Renders a recipe to 16-bit samples. Render adds every repetition of every note into one buffer
 * of doubles, using Frequency for the pitch and Envelope for the loudness, then filters the mix
 * and scales it to the recipe's peak. The order matters: scaling comes last, so it makes up for
 * the level lost in the filter.
 */
#include "tools/synth/Synthesiser.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace Numbrawl::synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A small fixed-seed generator: the same recipe gives the same noise on every machine.
class Noise {
  public:
    double Next() {
        _state = _state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The upper 53 bits fit a double exactly. Divided by 2^53 they lie in 0 to just under 1,
        // and the result in -1 to just under 1.
        return static_cast<double>(_state >> 11) / static_cast<double>(1ULL << 53) * 2.0 - 1.0;
    }

  private:
    uint64_t _state = 0x853c49e6748fea9bULL;
};

double Triangle(double phase) {
    // x counts cycles, and its distance from the nearest whole number runs from 0 to 0.5. Phase 0
    // gives -1, a quarter cycle 0 and half a cycle 1.
    const double x = phase / kTwoPi;
    return 4.0 * std::abs(x - std::floor(x + 0.5)) - 1.0;
}

}  // namespace

double Synthesiser::Frequency(double midi) {
    // Twelve semitones double the frequency: 81 gives 880 Hz. Fractions are allowed, as glide and
    // detune need.
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

double Synthesiser::Envelope(const SoundRecipe::Note& note, double t) {
    if (t < 0.0 || t >= note.length)
        return 0.0;
    double level = 1.0;
    // The decay starts where the attack ends. With an attack of 0.005 s, t = 0.0025 gives 0.5.
    if (note.attack > 0.0 && t < note.attack)
        level = t / note.attack;
    else if (note.decay > 0.0)
        level = std::exp(-(t - note.attack) / note.decay);
    const double left = note.length - t;
    // Multiplied in, so the fade starts from whatever level the note has reached: with 0.01 s left
    // of a 0.02 s release, the level is halved.
    if (note.release > 0.0 && left < note.release)
        level *= left / note.release;
    return level;
}

WavFile Synthesiser::Render(const SoundRecipe& recipe, double semitones) const {
    const double rate = _sampleRate;
    const auto total = static_cast<size_t>(std::lround(recipe.length * rate));
    std::vector<double> mix(total, 0.0);
    // One generator serves the whole call, so repeated noise notes differ from each other, yet
    // each call starts from the same seed.
    Noise noise;
    for (const SoundRecipe::Note& note : recipe.notes) {
        for (int r = 0; r < note.count; ++r) {
            const double midi = note.midi[static_cast<size_t>(r) % note.midi.size()] + semitones +
                                note.detune / 100.0;
            const auto start = static_cast<size_t>(std::lround((note.at + r * note.every) * rate));
            const auto length = static_cast<size_t>(std::lround(note.length * rate));
            double phase = 0.0;
            for (size_t i = 0; i < length; ++i) {
                size_t at = start + i;
                if (at >= total) {
                    // A note that runs past the end is cut off, or in a loop carried round to the
                    // start: with 100 samples, position 105 lands on 5.
                    if (!recipe.loop)
                        break;
                    at %= total;
                }
                const double t = static_cast<double>(i) / rate;
                const double f = Frequency(midi + note.glide * t / note.length);
                double v = 0.0;
                switch (note.wave) {
                    case SoundRecipe::Wave::Sine:
                        for (size_t h = 0; h < note.harmonics.size(); ++h)
                            v += note.harmonics[h] * std::sin(phase * static_cast<double>(h + 1));
                        break;
                    case SoundRecipe::Wave::Triangle:
                        v = Triangle(phase);
                        break;
                    case SoundRecipe::Wave::Noise:
                        v = noise.Next();
                        break;
                }
                // The phase is summed sample by sample because the pitch may glide; computing it
                // from f * t would bend the pitch wrongly. It wraps after 64 whole cycles, which
                // leaves the partials and the triangle unchanged and keeps the number small.
                phase = std::fmod(phase + kTwoPi * f / rate, kTwoPi * 64.0);
                mix[at] += v * note.gain * Envelope(note, t);
            }
        }
    }
    if (recipe.lowpass > 0.0) {
        // One pole. Round a loop it first runs once over the sound unheard, so that the
        // filtered start follows on from the filtered end.
        const double a = 1.0 - std::exp(-kTwoPi * recipe.lowpass / rate);
        double y = 0.0;
        if (recipe.loop)
            for (double v : mix)
                y += a * (v - y);
        for (double& v : mix) {
            y += a * (v - y);
            v = y;
        }
    }
    double peak = 0.0;
    for (double v : mix)
        peak = std::max(peak, std::abs(v));
    // A silent mix gets scale 0 instead of a division by zero. A mix peaking at 2.0 with a wanted
    // peak of 0.3 is scaled by 0.15.
    const double scale = peak > 0.0 ? recipe.peak / peak : 0.0;
    WavFile wav;
    wav.sampleRate = _sampleRate;
    wav.samples.resize(total);
    for (size_t i = 0; i < total; ++i)
        wav.samples[i] =
            static_cast<int16_t>(std::lround(std::clamp(mix[i] * scale, -1.0, 1.0) * 32767.0));
    return wav;
}

}  // namespace Numbrawl::synth
