#pragma once

#include <cstdint>
#include <optional>

#include "engine/services/EncryptedVariable.h"
#include "engine/services/StorageKeys.h"

namespace Numbrawl {

// The game's values, each kept only as cipher text in its own EncryptedVariable (as decimal
// text), so that the score and the clock cannot be found or changed in memory. Reading
// deciphers and parses; writing formats and enciphers. A value that cannot be read back
// (which only tampering can cause) reads as 0, and the fault is logged.
//
// The game controller owns one and calls Initialize when it is created, before anything
// reads a value. `keys` must outlive it.
class Encryption {
  public:
    explicit Encryption(const engine::StorageKeys& keys) : _keys(keys) {}

    // (Re)creates the five holders: GameTime 0, Score 0, RemainingTime 0, InitialTime 20 and
    // TimeIncrease 2.
    void Initialize();
    bool IsInitialized() const { return _gameTime.has_value(); }

    // Seconds of play in the current game.
    float GameTime() const;
    void SetGameTime(float seconds);
    // Right answers in the current game.
    int32_t Score() const;
    void SetScore(int32_t score);
    // Seconds left on the clock.
    float RemainingTime() const;
    void SetRemainingTime(float seconds);
    // The clock at the start of a game, in whole seconds.
    int32_t InitialTime() const;
    // Seconds added per right answer once the game runs.
    int32_t TimeIncrease() const;

    static constexpr int32_t kInitialTime = 20;
    static constexpr int32_t kTimeIncrease = 2;

  private:
    float ReadFloat(const std::optional<engine::EncryptedVariable>& holder, const char* name) const;
    int32_t ReadInt(const std::optional<engine::EncryptedVariable>& holder, const char* name) const;

    const engine::StorageKeys& _keys;
    std::optional<engine::EncryptedVariable> _gameTime;
    std::optional<engine::EncryptedVariable> _score;
    std::optional<engine::EncryptedVariable> _remainingTime;
    std::optional<engine::EncryptedVariable> _initialTime;
    std::optional<engine::EncryptedVariable> _timeIncrease;
};

}  // namespace Numbrawl
