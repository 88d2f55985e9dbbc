/*
 * Keeps one game play's ID, time and score as encrypted text, which each getter decrypts and each
 * setter writes anew. StartTrackingNewGame clears the numbers and draws a random ID;
 * AddElaspsedGameTime then adds to the time. NeedNewGamePlayID tells a caller from the ID and the
 * time whether a new draw is due.
 */
#include "platform/facade/GamePlayTracker.h"

#include <array>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/services/SecureRandom.h"
#include "engine/services/StorageNumberText.h"
#include "platform/core/PlatformDebugConsole.h"

namespace kavo {

GamePlayTracker::GamePlayTracker(const engine::StorageKeys& keys)
    : _score(engine::ENCRYPTTYPE::LONG, keys),
      _gamePlayTime(engine::ENCRYPTTYPE::FLOAT, keys),
      _gamePlayID(engine::ENCRYPTTYPE::STRING, keys) {}

void GamePlayTracker::Initialize() {
    if (_initialized)
        return;
    _gamePlayTime.Encrypt("0");
    _score.Encrypt("0");
    _gamePlayID.Encrypt(_gamePlayIdDefault);
    Reset(true, true);
    _initialized = true;
}

void GamePlayTracker::Reset(bool resetID, bool blankID) {
    _gamePlayTime.Encrypt("0");
    _score.Encrypt("0");
    // Without resetID the numbers restart under the same ID.
    if (resetID)
        GenerateNewGameID(blankID);
}

void GamePlayTracker::GenerateNewGameID(bool useBlankID) {
    if (useBlankID) {
        _gamePlayID.Encrypt(_gamePlayIdDefault);
        return;
    }
    std::string id = GenerateRandomGamePlayID();
    _gamePlayID.Encrypt(id);
    PlatformDebugConsole::Print("GamePlayTracker:GenerateNewGameID() code = " + id);
}

void GamePlayTracker::StartTrackingNewGame() {
    Reset(true, false);
}

bool GamePlayTracker::NeedNewGamePlayID() {
    if (!_initialized)
        Initialize();
    // Because the time is rounded up, even 0.1 s counts as 1 and makes a fresh ID due.
    return GamePlayID() == _gamePlayIdDefault || GamePlayTime() > 0;
}

void GamePlayTracker::AddElaspsedGameTime(float elapsedTime) {
    float total = ElapsedSeconds() + elapsedTime;
    _gamePlayTime.Encrypt(engine::StorageNumberText::Format(total));
}

float GamePlayTracker::ElapsedSeconds() const {
    // A value that cannot be decrypted counts as 0 seconds.
    auto time = _gamePlayTime.GetDecryptedFloat();
    return time ? time.Value() : 0.0f;
}

int64_t GamePlayTracker::GamePlayTime() const {
    float seconds = std::ceil(ElapsedSeconds());
    // Zero, negative and NaN times all fail the comparison and give 0.
    return seconds > 0.0f ? engine::Mathf::SaturatingToInt64(seconds) : 0;
}

int64_t GamePlayTracker::GameScore() const {
    auto score = _score.GetDecryptedLong();
    return score ? score.Value() : 0;
}

void GamePlayTracker::GameScore(int64_t score) {
    _score.Encrypt(engine::StorageNumberText::Format(score));
}

std::string GamePlayTracker::GamePlayID() const {
    auto id = _gamePlayID.GetDecrypted();
    // Falls back to the default ID, which makes NeedNewGamePlayID return true.
    return id ? std::move(id).Value() : std::string(_gamePlayIdDefault);
}

std::string GamePlayTracker::GenerateRandomGamePlayID() {
    // Bytes of 252 or more are drawn again, so that each of the 36 characters is equally
    // likely (252 = 7 x 36).
    constexpr uint8_t kLimit = 252;
    std::string id;
    id.reserve(kIdLength);
    std::array<uint8_t, 48> pool{};
    // Starting at the end marks the pool as used up, so the first pass fills it.
    size_t next = pool.size();
    while (id.size() < kIdLength) {
        // Holds at lengths 8, 17 and 26, which puts a dash after each of the first three groups;
        // the loop ends at 35, before a fourth.
        if (id.size() % 9 == 8) {
            id.push_back('-');
            continue;
        }
        if (next == pool.size()) {
            engine::SecureRandom::Fill(pool);
            next = 0;
        }
        uint8_t byte = pool[next++];
        // Skipping without a push leaves the length unchanged, so the same position is drawn
        // again.
        if (byte >= kLimit)
            continue;
        id.push_back(kIdCharacters[byte % kIdCharacters.size()]);
    }
    return id;
}

}  // namespace kavo
