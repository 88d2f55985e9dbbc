/*
 * Turns the text of a recipe file into checked SoundRecipe values and works out the file names
 * each one makes. Parse walks the JSON and builds each note through NoteOf; the small readers
 * below supply defaults, check types and ranges, and throw Bad at the first fault. Parse catches
 * it and returns a Failure, so a file with one bad sound gives no recipes at all.
 */
#include "tools/synth/SoundRecipe.h"

#include <nlohmann/json.hpp>

#include <cctype>

namespace Numbrawl::synth {
namespace {

using nlohmann::json;

// Thrown by the readers and caught in Parse. Its message names the fault, and Parse puts the place
// in front.
struct Bad {
    std::string message;
};

// An absent key gives the fallback, which is not checked against the range.
double Number(const json& object, const char* key, double fallback, double min, double max) {
    if (!object.contains(key))
        return fallback;
    const json& v = object.at(key);
    if (!v.is_number())
        throw Bad{std::string(key) + " is not a number"};
    const double d = v.get<double>();
    // Written as a negated "inside" test so that a NaN, which fails every comparison, is refused
    // too.
    if (!(d >= min && d <= max))
        throw Bad{std::string(key) + " is outside " + std::to_string(min) + " to " +
                  std::to_string(max)};
    return d;
}

// A lone number is read as a list of one, so "midi": 60 and "midi": [60] mean the same. An empty
// list is refused; the synthesiser relies on this when it divides by the number of midi values.
std::vector<double> Numbers(const json& object, const char* key, std::vector<double> fallback) {
    if (!object.contains(key))
        return fallback;
    const json& v = object.at(key);
    if (v.is_number())
        return {v.get<double>()};
    if (!v.is_array() || v.empty())
        throw Bad{std::string(key) + " is not a number or a list of numbers"};
    std::vector<double> out;
    for (const json& e : v) {
        if (!e.is_number())
            throw Bad{std::string(key) + " holds something that is not a number"};
        out.push_back(e.get<double>());
    }
    return out;
}

SoundRecipe::Wave WaveOf(const json& note) {
    if (!note.contains("wave"))
        return SoundRecipe::Wave::Sine;
    // A value that is not a string equals none of the names and ends in the same error as an
    // unknown name.
    const json& v = note.at("wave");
    if (v == "sine")
        return SoundRecipe::Wave::Sine;
    if (v == "triangle")
        return SoundRecipe::Wave::Triangle;
    if (v == "noise")
        return SoundRecipe::Wave::Noise;
    throw Bad{"wave is not sine, triangle or noise"};
}

SoundRecipe::Note NoteOf(const json& n) {
    if (!n.is_object())
        throw Bad{"a note is not an object"};
    SoundRecipe::Note note;
    // The fallbacks come from the defaults in Note itself, so they are set in one place.
    note.at = Number(n, "at", 0.0, 0.0, 60.0);
    note.length = Number(n, "length", note.length, 0.001, 60.0);
    note.midi = Numbers(n, "midi", note.midi);
    for (double m : note.midi)
        if (m < 0.0 || m > 127.0)
            throw Bad{"midi is outside 0 to 127"};
    note.wave = WaveOf(n);
    note.harmonics = Numbers(n, "harmonics", note.harmonics);
    note.gain = Number(n, "gain", note.gain, 0.0, 4.0);
    note.attack = Number(n, "attack", note.attack, 0.0, 10.0);
    note.decay = Number(n, "decay", note.decay, 0.0, 60.0);
    note.release = Number(n, "release", note.release, 0.0, 10.0);
    note.glide = Number(n, "glide", note.glide, -48.0, 48.0);
    note.detune = Number(n, "detune", note.detune, -100.0, 100.0);
    // Fractions are cut off: 2.9 gives 2 repetitions. The lower limit of 1 keeps the count from
    // becoming 0.
    note.count = static_cast<int>(Number(n, "count", note.count, 1.0, 1000.0));
    note.every = Number(n, "every", note.every, 0.0, 60.0);
    return note;
}

}  // namespace

std::vector<std::string> SoundRecipe::Names() const {
    if (steps.empty())
        return {name};
    std::vector<std::string> names;
    for (size_t i = 0; i < steps.size(); ++i) {
        std::string n = name;
        // Replaces the first "{step}", six characters long. A name without it gets the index at
        // the end, so "tick" with two steps gives tick_0 and tick_1 and the files do not overwrite
        // each other.
        if (auto at = n.find("{step}"); at != std::string::npos)
            n.replace(at, 6, std::to_string(i));
        else
            n += "_" + std::to_string(i);
        names.push_back(n);
    }
    return names;
}

engine::Result<std::vector<SoundRecipe>> SoundRecipe::Parse(const std::string& text,
                                                            int& sampleRate) {
    // Exceptions are turned off here, so malformed text comes back as a discarded value instead.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return engine::Failure{"the recipe file is not a JSON object"};
    std::vector<SoundRecipe> recipes;
    std::string where = "the recipe file";
    try {
        // Written as soon as it is read, so the caller's variable may have changed even when a
        // later sound makes Parse fail.
        sampleRate = static_cast<int>(Number(doc, "sampleRate", 22050, 8000, 96000));
        if (!doc.contains("sounds") || !doc.at("sounds").is_array())
            throw Bad{"sounds is not a list"};
        for (const json& s : doc.at("sounds")) {
            SoundRecipe r;
            if (!s.is_object() || !s.contains("name") || !s.at("name").is_string() ||
                s.at("name").get<std::string>().empty())
                throw Bad{"a sound has no name"};
            r.name = s.at("name").get<std::string>();
            where = "sound " + r.name;
            // Names become file names: plain letters, digits and underscores only.
            for (char c : r.name)
                if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '{' ||
                      c == '}'))
                    throw Bad{"the name may hold only letters, digits and _"};
            r.length = Number(s, "length", r.length, 0.01, 60.0);
            r.peak = Number(s, "peak", r.peak, 0.01, 1.0);
            r.lowpass = Number(s, "lowpass", 0.0, 0.0, 20000.0);
            // Unlike the readers above, value() throws a json exception when "loop" is not a
            // boolean, which is why that type is caught below as well.
            r.loop = s.value("loop", false);
            r.steps = Numbers(s, "steps", {});
            if (!s.contains("notes") || !s.at("notes").is_array() || s.at("notes").empty())
                throw Bad{"notes is not a list of notes"};
            for (const json& n : s.at("notes"))
                r.notes.push_back(NoteOf(n));
            recipes.push_back(std::move(r));
        }
    } catch (const Bad& bad) {
        return engine::Failure{where + ": " + bad.message};
    } catch (const json::exception& e) {
        return engine::Failure{where + ": " + e.what()};
    }
    return recipes;
}

}  // namespace Numbrawl::synth
