#pragma once

#include <cstdint>

#include "tools/synth/SoundRecipe.h"
#include "tools/synth/WavFile.h"

namespace Numbrawl::synth {

// Renders a recipe into samples. The same recipe always gives the same samples (the noise
// comes from a fixed seed), so the committed sounds can be made again from their recipe.
class Synthesiser {
  public:
    explicit Synthesiser(int sampleRate) : _sampleRate(sampleRate) {}

    // The sound of `recipe`, transposed by `semitones`, scaled to the recipe's peak.
    WavFile Render(const SoundRecipe& recipe, double semitones = 0.0) const;

    // The frequency of a MIDI note number (69 = 440 Hz).
    static double Frequency(double midi);
    // The level of one note at `t` seconds after its start (attack, decay, release).
    static double Envelope(const SoundRecipe::Note& note, double t);

  private:
    int _sampleRate;
};

}  // namespace Numbrawl::synth
