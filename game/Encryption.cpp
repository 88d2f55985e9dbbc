/*
 * Holds the game's values as encrypted decimal text. Initialize creates the holders and writes the
 * starting values; after that the setters format and encrypt, and the getters decrypt and parse
 * through ReadFloat or ReadInt. Access before Initialize throws std::logic_error, while a value
 * that fails to read back is logged and taken as 0.
 */
#include "game/Encryption.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/StorageNumberText.h"

namespace Numbrawl {
namespace {

using engine::EncryptedVariable;
using engine::ENCRYPTTYPE;
using engine::StorageNumberText;

// Dereferences the holder without a check, so it must already exist: the setters call
// RequireInitialized first, and Initialize emplaces first.
void Store(std::optional<engine::EncryptedVariable>& holder, float value) {
    holder->Encrypt(engine::StorageNumberText::Format(value));
}

void Store(std::optional<engine::EncryptedVariable>& holder, int32_t value) {
    holder->Encrypt(engine::StorageNumberText::Format(value));
}

void RequireInitialized(const std::optional<engine::EncryptedVariable>& holder) {
    if (!holder)
        throw std::logic_error("Numbrawl::Encryption is read before Initialize()");
}

}  // namespace

void Encryption::Initialize() {
    // emplace destroys any holder left from an earlier call, so calling this again starts all five
    // values afresh. Each holder has to exist before Store writes to it.
    _gameTime.emplace(engine::ENCRYPTTYPE::FLOAT, _keys);
    _score.emplace(engine::ENCRYPTTYPE::INT, _keys);
    _remainingTime.emplace(engine::ENCRYPTTYPE::FLOAT, _keys);
    _initialTime.emplace(engine::ENCRYPTTYPE::FLOAT, _keys);
    _timeIncrease.emplace(engine::ENCRYPTTYPE::FLOAT, _keys);
    Store(_gameTime, 0.0f);
    Store(_score, int32_t{0});
    Store(_remainingTime, 0.0f);
    Store(_initialTime, static_cast<float>(kInitialTime));
    Store(_timeIncrease, static_cast<float>(kTimeIncrease));
}

// The name serves only the log line. A missing holder throws, but an unreadable value does not:
// the caller gets 0 and cannot tell it from a stored 0.
float Encryption::ReadFloat(const std::optional<engine::EncryptedVariable>& holder,
                            const char* name) const {
    RequireInitialized(holder);
    auto value = holder->GetDecryptedFloat();
    if (value)
        return value.Value();
    engine::Log::Error(std::string("Numbrawl::Encryption: ") + name +
                       " does not read back; using 0");
    return 0.0f;
}

int32_t Encryption::ReadInt(const std::optional<engine::EncryptedVariable>& holder,
                            const char* name) const {
    RequireInitialized(holder);
    auto value = holder->GetDecryptedInt();
    if (value)
        return value.Value();
    engine::Log::Error(std::string("Numbrawl::Encryption: ") + name +
                       " does not read back; using 0");
    return 0;
}

float Encryption::GameTime() const {
    return ReadFloat(_gameTime, "GameTime");
}

void Encryption::SetGameTime(float seconds) {
    RequireInitialized(_gameTime);
    Store(_gameTime, seconds);
}

int32_t Encryption::Score() const {
    return ReadInt(_score, "Score");
}

void Encryption::SetScore(int32_t score) {
    RequireInitialized(_score);
    Store(_score, score);
}

float Encryption::RemainingTime() const {
    return ReadFloat(_remainingTime, "RemainingTime");
}

void Encryption::SetRemainingTime(float seconds) {
    RequireInitialized(_remainingTime);
    Store(_remainingTime, seconds);
}

int32_t Encryption::InitialTime() const {
    return ReadInt(_initialTime, "InitialTime");
}

int32_t Encryption::TimeIncrease() const {
    return ReadInt(_timeIncrease, "TimeIncrease");
}

}  // namespace Numbrawl
