#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/services/EncryptedVariable.h"
#include "engine/services/StorageKeys.h"

namespace kavo {

class UserAccountData;

// Holds the settings of the player-behaviour analysis SDK: its game key and secret (kept
// only as storage-cipher text) and whether it is enabled and initialised. The SDK itself is
// configured and never started, so the last start-up step passes through it in every case.
// Holds a reference to the storage keys, which must outlive it.
class AnyBrainController : public engine::Component {
  public:
    explicit AnyBrainController(const engine::StorageKeys& keys)
        : _anyBrainGameKey(engine::ENCRYPTTYPE::STRING, keys),
          _anyBrainGameSecret(engine::ENCRYPTTYPE::STRING, keys) {}

    void SetUserData(UserAccountData* userData) { _userData = userData; }
    // The SDK's credentials from the product data; empty texts leave them unchanged.
    void Configure(std::string_view gameKey, std::string_view gameSecret);
    bool HasCredentials() const {
        return _anyBrainGameKey.HasValue() && _anyBrainGameSecret.HasValue();
    }

    bool Initialized = false;
    bool Enabled = false;

  private:
    UserAccountData* _userData = nullptr;
    engine::EncryptedVariable _anyBrainGameKey;
    engine::EncryptedVariable _anyBrainGameSecret;
};

}  // namespace kavo
