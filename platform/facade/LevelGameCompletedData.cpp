/*
 * Keeps the per-level counts in a vector and rewrites the whole stored text after each new game.
 * Loading has to come before the first addition, or that save replaces the stored counts with the
 * new ones alone.
 */
#include "platform/facade/LevelGameCompletedData.h"

#include <string>

#include "platform/core/PlatformDebugConsole.h"

namespace kavo {

void LevelGameCompletedData::LoadMaxScoreArchives() {
    _maxScoreArchivesForLevels.clear();
    std::optional<std::string> stored = _prefs->ReadText(GAME_LEVELS_COMPLETED_KEY);
    if (!stored || stored->empty())
        return;
    std::string_view rest = *stored;
    while (!rest.empty()) {
        // For "1:4||3:12" the parts are "1:4", an empty one that is skipped, and "3:12"; with no
        // bar left, the rest becomes empty and the loop ends.
        size_t bar = rest.find(kEntrySeparator);
        std::string_view part = rest.substr(0, bar);
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
        if (part.empty())
            continue;
        MaxScoreArchive entry(part);
        if (entry.levelNum > 0 && entry.count > 0)
            _maxScoreArchivesForLevels.push_back(entry);
    }
}

void LevelGameCompletedData::AddNewMaxScore(int32_t level) {
    int index = GetIndexOfGameLevel(level);
    if (index >= 0)
        _maxScoreArchivesForLevels[static_cast<size_t>(index)].AddToCount();
    else
        _maxScoreArchivesForLevels.emplace_back(level, 1);
    SaveMaxScoreArchives();
}

int32_t LevelGameCompletedData::GetMaxScoreCountForLevel(int32_t level) const {
    int index = GetIndexOfGameLevel(level);
    return index >= 0 ? _maxScoreArchivesForLevels[static_cast<size_t>(index)].count : 0;
}

int LevelGameCompletedData::GetIndexOfGameLevel(int32_t level) const {
    // The first match wins, so a level stored twice counts by its earlier entry.
    for (size_t i = 0; i < _maxScoreArchivesForLevels.size(); ++i) {
        if (_maxScoreArchivesForLevels[i].levelNum == level)
            return static_cast<int>(i);
    }
    return -1;
}

void LevelGameCompletedData::SaveMaxScoreArchives() {
    std::string text;
    for (const MaxScoreArchive& entry : _maxScoreArchivesForLevels) {
        // Skipped before the separator is added, so levels 0 and 3 give "3:12" without a leading
        // bar.
        if (entry.levelNum <= 0 || entry.count <= 0)
            continue;
        if (!text.empty())
            text.push_back(kEntrySeparator);
        text += entry.GetSaveString();
    }
    if (text.empty())
        return;
    // A failed write loses nothing in memory; the next save writes the full list again.
    if (!_prefs->WriteText(GAME_LEVELS_COMPLETED_KEY, text))
        PlatformDebugConsole::PrintError(
            "LevelGameCompletedData: the max-score archive was not saved");
}

}  // namespace kavo
