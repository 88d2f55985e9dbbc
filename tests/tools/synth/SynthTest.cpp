// The synthesiser that makes the game's sounds, and the committed sounds: made from their
// recipe, every one the game needs, short and quiet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "game/GameSounds.h"
#include "tools/synth/SoundRecipe.h"
#include "tools/synth/Synthesiser.h"
#include "tools/synth/WavFile.h"

namespace Numbrawl::synth {
namespace {

// Both the recipe and the committed .wav files are read from here; NUMBRAWL_ASSET_DIR has to be
// defined by the build as a string.
const std::string kFolder = std::string(NUMBRAWL_ASSET_DIR) + "/audio";

// A file that cannot be opened gives an empty string rather than an error, so the caller learns of
// it only from what Parse returns.
std::string ReadRecipeFile() {
    std::ifstream in(kFolder + "/recipe.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Both arguments are pasted in as raw JSON. `extra` lands among the sound's own keys, straight
// after the length, so it must bring its own leading comma: `,"peak":2` gives
// `"length":0.1,"peak":2,"notes":[...]`.
std::string Sound(const std::string& notes, const std::string& extra = "") {
    return R"({"sounds":[{"name":"s","length":0.1)" + extra + R"(,"notes":[)" + notes + "]}]}";
}

TEST(SynthRecipe, BadRecipesAreRefusedNamingTheSoundAndTheKey) {
    struct Case {
        std::string json;
        const char* error;
    };
    // Each error is a fragment to be found in the message, not the whole of it. The case with
    // empty notes yields `"notes":[]`, so an empty list is refused with the same words as
    // something that is no list.
    const Case cases[] = {
        {"[]", "not a JSON object"},
        {"{", "not a JSON object"},
        {R"({"sounds":{}})", "sounds is not a list"},
        {R"({"sounds":[{"length":1,"notes":[{}]}]})", "a sound has no name"},
        {R"({"sounds":[{"name":"../x","notes":[{}]}]})", "sound ../x: the name may hold only"},
        {Sound("", ""), "sound s: notes is not a list"},
        {Sound(R"({"midi":200})"), "sound s: midi is outside 0 to 127"},
        {Sound(R"({"midi":"A4"})"), "midi is not a number or a list"},
        {Sound(R"({"wave":"square"})"), "wave is not sine, triangle or noise"},
        {Sound(R"({"length":-1})"), "length is outside"},
        {Sound("{}", R"(,"peak":2)"), "peak is outside"},
        {R"({"sampleRate":100,"sounds":[]})", "sampleRate is outside"},
    };
    for (const Case& c : cases) {
        int rate = 0;
        auto parsed = SoundRecipe::Parse(c.json, rate);
        ASSERT_FALSE(parsed.Ok()) << c.json;
        EXPECT_NE(parsed.Error().find(c.error), std::string::npos)
            << c.json << " gave: " << parsed.Error();
    }
}

TEST(SynthRender, ANoteHasItsPitchLengthAndPeak) {
    int rate = 0;
    // The recipe names no sampleRate, so `rate` comes back as Parse's default, which the 2205
    // samples below pin to 22050.
    auto parsed = SoundRecipe::Parse(
        Sound(R"({"midi":69,"length":0.1,"attack":0,"release":0})", R"(,"peak":0.5)"), rate);
    ASSERT_TRUE(parsed.Ok()) << parsed.Error();
    const SoundRecipe& recipe = parsed.Value().front();
    const WavFile a4 = Synthesiser(rate).Render(recipe);
    EXPECT_EQ(a4.samples.size(), 2205u);  // 0.1 s at 22.05 kHz
    EXPECT_NEAR(a4.Peak(), 0.5, 1e-3);
    // 440 Hz for 0.1 s: 44 rising zero crossings.
    auto crossings = [](const WavFile& w) {
        int n = 0;
        // Starts at 1 because each sample is compared with the one before. A full cycle rises
        // through zero once; one cut off at either end may not count, hence the tolerance of 1.
        for (size_t i = 1; i < w.samples.size(); ++i)
            n += w.samples[i - 1] < 0 && w.samples[i] >= 0;
        return n;
    };
    EXPECT_NEAR(crossings(a4), 44, 1);
    // The second argument shifts the pitch in semitones: 12 doubles 440 Hz to 880 Hz, so 0.1 s
    // holds 88 cycles.
    EXPECT_NEAR(crossings(Synthesiser(rate).Render(recipe, 12.0)), 88, 1) << "an octave up";
    EXPECT_EQ(Synthesiser(rate).Render(recipe).samples, a4.samples) << "the same every time";
}

TEST(SynthRender, TheEnvelopeRisesFallsAndEndsInSilence) {
    SoundRecipe::Note note;
    note.length = 1.0;
    note.attack = 0.1;
    note.decay = 0.2;
    note.release = 0.1;
    EXPECT_DOUBLE_EQ(Synthesiser::Envelope(note, 0.05), 0.5);
    EXPECT_DOUBLE_EQ(Synthesiser::Envelope(note, 0.1), 1.0);
    // The decay counts from the end of the attack and is a time constant, not a length: 0.3 - 0.1
    // = 0.2 s is one decay, leaving exp(-1), about 0.37.
    EXPECT_NEAR(Synthesiser::Envelope(note, 0.3), std::exp(-1.0), 1e-9);
    // Decay alone would only fall to exp(-0.5), about 0.61, over this 0.1 s, so a ratio under 0.5
    // shows that the release, which starts at 0.9 s, is applied too.
    EXPECT_LT(Synthesiser::Envelope(note, 0.95), Synthesiser::Envelope(note, 0.85) * 0.5);
    EXPECT_EQ(Synthesiser::Envelope(note, 1.0), 0.0);
    EXPECT_EQ(Synthesiser::Envelope(note, -0.01), 0.0);
}

TEST(SynthWav, WhatIsWrittenReadsBackAndBrokenFilesAreRefused) {
    WavFile wav;
    wav.sampleRate = 22050;
    // Includes both ends of the 16-bit range, where a scaling or sign mistake would show.
    wav.samples = {0, 1000, -1000, 32767, -32768};
    auto back = WavFile::Decode(wav.Encode());
    ASSERT_TRUE(back.Ok()) << back.Error();
    EXPECT_EQ(back.Value().samples, wav.samples);
    EXPECT_EQ(back.Value().sampleRate, 22050);

    std::vector<uint8_t> bytes = wav.Encode();
    ASSERT_GT(bytes.size(), 44u);  // the header, then the samples
    // 30 bytes end inside the 44-byte header.
    std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + 30);
    std::vector<uint8_t> stereo = bytes;
    std::vector<uint8_t> oversized = bytes;
    // (Asked again of each copy: the optimiser's null-pointer warning does not see that a
    // copy keeps the size.)
    ASSERT_GT(stereo.size(), 44u);
    ASSERT_GT(oversized.size(), 44u);
    // Byte 22 is the low byte of the header's channel count.
    stereo[22] = 2;
    // Byte 40 is the low byte of the data size: five 16-bit samples make 10, which becomes 255.
    oversized[40] = 0xFF;  // the data chunk claims more than the file holds
    for (const auto& broken : {std::vector<uint8_t>{}, truncated, stereo, oversized})
        EXPECT_FALSE(WavFile::Decode(broken).Ok());
}

TEST(CommittedSounds, AreWhatTheirRecipeMakesAndAllTheGameNeeds) {
    int rate = 0;
    auto recipes = SoundRecipe::Parse(ReadRecipeFile(), rate);
    ASSERT_TRUE(recipes.Ok()) << recipes.Error();
    std::set<std::string> made;
    for (const SoundRecipe& recipe : recipes.Value()) {
        const auto names = recipe.Names();
        // Names and steps run in parallel: file i is the recipe shifted by steps[i]. A recipe with
        // steps therefore needs one for each name, or the lookup below runs past the end.
        for (size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i]);
            made.insert(names[i] + ".wav");
            auto committed = WavFile::Load(kFolder + "/" + names[i] + ".wav");
            ASSERT_TRUE(committed.Ok()) << committed.Error() << ": run numbrawl-synth";
            const WavFile fresh =
                Synthesiser(rate).Render(recipe, recipe.steps.empty() ? 0.0 : recipe.steps[i]);
            // The loop below indexes both sample lists by the fresh one's size, so a length
            // mismatch has to stop the test here.
            ASSERT_EQ(committed.Value().samples.size(), fresh.samples.size());
            // Another compiler may round a last bit differently; a changed recipe differs
            // by far more.
            int worst = 0;
            for (size_t s = 0; s < fresh.samples.size(); ++s)
                worst = std::max(worst, std::abs(committed.Value().samples[s] - fresh.samples[s]));
            EXPECT_LE(worst, 2) << "the file is not what the recipe makes: run numbrawl-synth";
            // Short and quiet: effects under a second and a half, the music a short loop,
            // nothing louder than half of full scale.
            EXPECT_LE(fresh.Seconds(), recipe.loop ? 10.0 : 1.5);
            // Checking the fresh render covers the committed file as well, since the two differ by
            // at most 2 steps of 32768.
            EXPECT_LE(fresh.Peak(), 0.5);
            EXPECT_GT(fresh.Peak(), 0.05) << "and not silent";
        }
    }
    for (const std::string& file : GameSounds::FileNames())
        EXPECT_TRUE(made.count(file)) << file << " is needed by the game but has no recipe";
    EXPECT_TRUE(made.count("coming_soon.wav"));
}

}  // namespace
}  // namespace Numbrawl::synth
