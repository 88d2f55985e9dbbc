#pragma once

#include <string>
#include <vector>

#include "engine/services/Result.h"

namespace Numbrawl::synth {

// How one sound of the game is made: notes of simple tones on a timeline, each with an
// envelope, mixed, softened and scaled to a quiet peak. Read from the recipe file that sits
// beside the sounds (assets/audio/recipe.json).
//
// A recipe with `steps` makes one sound per step, every note transposed by the step's
// semitones; "{step}" in the name is replaced by the step's index ("right_{step}" gives
// right_0, right_1, ...).
struct SoundRecipe {
    enum class Wave { Sine, Triangle, Noise };

    struct Note {
        double at = 0.0;      // start, seconds
        double length = 0.1;  // seconds, release included
        // MIDI note numbers (69 = A4 = 440 Hz); a repeated note takes them in turn.
        std::vector<double> midi{69.0};
        Wave wave = Wave::Sine;
        // Amplitudes of the partials of a sine (1, 2, 3 ... times the note's frequency).
        std::vector<double> harmonics{1.0};
        double gain = 1.0;
        double attack = 0.005;  // seconds from silence to full
        double decay = 0.0;     // time constant of the fall after the attack; 0 holds
        double release = 0.02;  // seconds of fade at the end
        double glide = 0.0;     // semitones the pitch moves over the note
        double detune = 0.0;    // cents
        int count = 1;          // repetitions
        double every = 0.0;     // seconds between repetitions
    };

    std::string name;
    double length = 0.5;   // seconds
    double peak = 0.3;     // the loudest sample, of full scale
    double lowpass = 0.0;  // Hz; 0 leaves the sound as mixed
    // The end runs on into the start, so that the sound loops without a seam.
    bool loop = false;
    std::vector<double> steps;
    std::vector<Note> notes;

    // The names of the files this recipe makes (one, or one per step).
    std::vector<std::string> Names() const;

    // The recipes of a recipe file; a bad file is refused with the name of the sound and
    // the key at fault.
    static engine::Result<std::vector<SoundRecipe>> Parse(const std::string& json, int& sampleRate);
};

}  // namespace Numbrawl::synth
