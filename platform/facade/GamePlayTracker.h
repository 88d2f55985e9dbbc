#pragma once

#include <cstdint>
#include <string>

#include "engine/services/EncryptedVariable.h"
#include "engine/services/StorageKeys.h"

namespace kavo {

// Identifies the current game play with a random game play ID and adds up its elapsed play
// time and the score to be credited. The back end receives the ID with every credit, so one
// game play cannot be credited twice. A game play can hold several games (a try-again
// continues it); it ends when a new ID is drawn.
//
// The three values are held only as storage-cipher text (a guard against memory tampering);
// nothing is stored on the device, so a new run starts from "null". Holds a reference to the
// storage keys, which must outlive it. Main thread only.
class GamePlayTracker {
  public:
    // The ID before any game play has started.
    static constexpr std::string_view _gamePlayIdDefault = "null";
    // The 36 characters an ID is drawn from.
    static constexpr std::string_view kIdCharacters = "abcdefghijklmnopqrstuvwxyz0123456789";
    // 35 characters: four groups of eight joined by "-".
    static constexpr size_t kIdLength = 35;

    explicit GamePlayTracker(const engine::StorageKeys& keys);

    // Once: time and score 0 and the ID "null".
    void Initialize();
    bool IsInitialized() const { return _initialized; }
    // Time and score back to 0; with resetID also a new ID (blankID: "null", else a random one).
    void Reset(bool resetID, bool blankID);
    void GenerateNewGameID(bool useBlankID);
    // A new game play: time and score 0 and a fresh random ID.
    void StartTrackingNewGame();
    // True while the ID is still "null" or time has been added since the ID was drawn.
    // Initialises the tracker first when needed.
    bool NeedNewGamePlayID();
    void AddElaspsedGameTime(float elapsedTime);

    // The elapsed time rounded up to whole seconds (0.1 s gives 1).
    int64_t GamePlayTime() const;
    // The elapsed time in seconds, as added up.
    float ElapsedSeconds() const;
    int64_t GameScore() const;
    void GameScore(int64_t score);
    std::string GamePlayID() const;

    // A fresh ID in the format above (each character drawn uniformly from kIdCharacters by
    // the system's cryptographic generator), without storing it.
    static std::string GenerateRandomGamePlayID();

  private:
    // The score is kept as a 64-bit number, the width of the scores the game reports.
    engine::EncryptedVariable _score;
    engine::EncryptedVariable _gamePlayTime;
    engine::EncryptedVariable _gamePlayID;
    bool _initialized = false;
};

}  // namespace kavo
