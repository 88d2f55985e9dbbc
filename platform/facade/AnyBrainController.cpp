/*
 * Hands the analysis SDK's key and secret to the encrypted variables that hold them.
 */
#include "platform/facade/AnyBrainController.h"

namespace kavo {

void AnyBrainController::Configure(std::string_view gameKey, std::string_view gameSecret) {
    _anyBrainGameKey.Encrypt(gameKey);
    _anyBrainGameSecret.Encrypt(gameSecret);
}

}  // namespace kavo
