#pragma once

#include "platform/account/BalanceReply.h"

namespace kavo {

// The back end's balances reply after a credit, a spend or a streak claim.
using UserTokenData = BalanceReply<struct UserTokenDataKind>;

}  // namespace kavo
