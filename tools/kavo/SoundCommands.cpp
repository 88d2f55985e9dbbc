/*
 * Changes and shows the game's effects and music switches in the preference store of the data
 * folder. Sound first turns the arguments into a list of changes, then opens the store, applies
 * them in order through SoundSettings and prints both switches as read back. Without arguments it
 * only shows them.
 */
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/services/SqlitePrefs.h"
#include "platform/core/PlatformSettings.h"
#include "platform/core/SoundSettings.h"
#include "tools/kavo/KavoTool.h"
#include "tools/kavo/ToolSettings.h"

namespace kavo {
namespace {

// kavo sound [effects on|off] [music on|off]: sets the game's two sound switches in the data
// folder's preference store (as the sound panel does) and shows both.
int Sound(std::vector<std::string>& args, const KavoTool::Context& context) {
    // Takes out the settings flags first, so that the loop below sees nothing but pairs of words.
    auto settings = ToolSettings::Load(args, context);
    if (!settings) {
        context.err << "kavo sound: " << settings.Error() << '\n';
        return 1;
    }
    struct Change {
        bool effects;
        bool on;
    };
    // All pairs are checked before the store is opened, so a mistake in the second pair does not
    // leave the first one applied.
    std::vector<Change> changes;
    for (size_t i = 0; i < args.size(); i += 2) {
        const std::string& what = args[i];
        // A last word without a partner gets an empty value and fails the check below: "effects"
        // alone is refused, and the message then quotes just that word.
        const std::string value = i + 1 < args.size() ? args[i + 1] : "";
        if ((what != "effects" && what != "music") || (value != "on" && value != "off")) {
            context.err << "kavo sound: expected effects on|off or music on|off, not \"" << what
                        << (value.empty() ? "" : " " + value) << "\"\n";
            return 2;
        }
        changes.push_back({what == "effects", value == "on"});
    }
    if (settings.Value().data_dir.empty()) {
        context.err << "kavo sound: no data folder: give --data-dir DIR or set KAVO_DATA_DIR\n";
        return 1;
    }
    const std::filesystem::path folder = settings.Value().data_dir;
    std::error_code ec;
    // The folder is made if needed, so the switches can be set before the game has first run. The
    // error code keeps this from throwing; whether the store can be used is decided by Open.
    std::filesystem::create_directories(folder, ec);
    auto prefs = engine::SqlitePrefs::Open(folder / PlatformSettings::kPrefsFileName);
    if (!prefs) {
        context.err << "kavo sound: " << prefs.Error() << '\n';
        return 1;
    }
    SoundSettings sound(*prefs.Value());
    // When a switch is named twice, the later change wins. A refusal stops the loop and does not
    // undo the changes before it.
    for (const Change& c : changes) {
        if (!(c.effects ? sound.SetEffectsOn(c.on) : sound.SetMusicOn(c.on))) {
            context.err << "kavo sound: the preference store refused the change\n";
            return 1;
        }
    }
    context.out << "effects " << (sound.EffectsOn() ? "on" : "off") << '\n'
                << "music " << (sound.MusicOn() ? "on" : "off") << '\n';
    return 0;
}

}  // namespace

void AddSoundCommands(KavoTool& tool) {
    tool.Add({{"sound"},
              "[effects on|off] [music on|off] [--data-dir DIR]",
              "sets and shows the game's sound switches in the data folder",
              Sound});
}

}  // namespace kavo
