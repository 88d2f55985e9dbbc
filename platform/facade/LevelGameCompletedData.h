#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/account/ProtectedPreferences.h"
#include "platform/facade/MaxScoreArchive.h"

namespace kavo {

// Counts, per game level, how many games reached the maximum score, and keeps the counts on
// the device so that repeated maximum-score games of one level earn less.
//
// Stored under "kvglvlsc" as storage-cipher text of the entries with a level and a count
// above 0, each "level:count", joined by "|" in the order first recorded ("1:4|3:12"). Games
// without levels (level 0) are counted in memory but never stored. A stored value that does
// not decipher is treated as absent (and replaced by the next save).
//
// Holds a reference to the protected preferences, which must outlive it. Main thread only.
class LevelGameCompletedData {
  public:
    static constexpr std::string_view GAME_LEVELS_COMPLETED_KEY = "kvglvlsc";
    // The smallest share of the maximum that a repeated maximum-score game still earns.
    static constexpr float MIN_SCORE_PERCENT = 0.2f;
    // How much less each further maximum-score game of a level earns.
    static constexpr float REPEAT_REDUCTION_INTERVAL = 0.05f;
    static constexpr char kEntrySeparator = '|';

    explicit LevelGameCompletedData(ProtectedPreferences& prefs) : _prefs(&prefs) {}

    // Replaces the entries by the stored ones; entries with a level or count of 0 or less,
    // and parts that do not read, are left out.
    void LoadMaxScoreArchives();
    // One more maximum-score game for the level, then saves.
    void AddNewMaxScore(int32_t level);
    // The level's count; 0 without an entry.
    int32_t GetMaxScoreCountForLevel(int32_t level) const;
    // Index of the level's entry; -1 without one.
    int GetIndexOfGameLevel(int32_t level) const;
    // Writes the stored form; writes nothing when no entry qualifies (the old value stays).
    void SaveMaxScoreArchives();

    const std::vector<MaxScoreArchive>& MaxScoreArchives() const {
        return _maxScoreArchivesForLevels;
    }

  private:
    ProtectedPreferences* _prefs;
    std::vector<MaxScoreArchive> _maxScoreArchivesForLevels;
};

}  // namespace kavo
