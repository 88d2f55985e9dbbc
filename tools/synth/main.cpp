// Makes the game's sounds from their recipe:
//
//   numbrawl-synth RECIPE.json OUT_FOLDER      writes one WAV file per sound into OUT_FOLDER
//
// The sounds are committed in assets/audio/ beside their recipe; run it again after changing
// the recipe: numbrawl-synth assets/audio/recipe.json assets/audio
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/synth/SoundRecipe.h"
#include "tools/synth/Synthesiser.h"

// Returns 2 for a wrong argument count and 1 for any failure reported after that. The first sound
// that cannot be saved ends the run, and the files written before it stay in the folder.
int main(int argc, char** argv) {
    using namespace Numbrawl::synth;
    if (argc != 3) {
        std::fprintf(stderr, "usage: numbrawl-synth RECIPE.json OUT_FOLDER\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "numbrawl-synth: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Parse fills this in through its reference parameter, so the synthesiser can be made only
    // after the parse has succeeded.
    int sampleRate = 0;
    auto recipes = SoundRecipe::Parse(text.str(), sampleRate);
    if (!recipes) {
        std::fprintf(stderr, "numbrawl-synth: %s: %s\n", argv[1], recipes.Error().c_str());
        return 1;
    }
    const std::filesystem::path folder = argv[2];
    if (!std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "numbrawl-synth: %s is not a folder\n", argv[2]);
        return 1;
    }
    const Synthesiser synthesiser(sampleRate);
    for (const SoundRecipe& recipe : recipes.Value()) {
        const auto names = recipe.Names();
        for (size_t i = 0; i < names.size(); ++i) {
            // Names and steps are paired by position, so a recipe with steps must have at least
            // one step per name. A recipe without steps is rendered untransposed.
            const double semitones = recipe.steps.empty() ? 0.0 : recipe.steps[i];
            const WavFile wav = synthesiser.Render(recipe, semitones);
            const std::string path = (folder / (names[i] + ".wav")).string();
            if (auto saved = wav.Save(path); !saved) {
                std::fprintf(stderr, "numbrawl-synth: %s\n", saved.Error().c_str());
                return 1;
            }
            // The byte count repeats the layout of WavFile::Encode, two bytes per sample and 44 of
            // header: 22050 samples give 44144 bytes.
            std::printf("%-14s %5.2f s  peak %.2f  %6zu bytes\n", names[i].c_str(), wav.Seconds(),
                        wav.Peak(), wav.samples.size() * 2 + 44);
        }
    }
    return 0;
}
