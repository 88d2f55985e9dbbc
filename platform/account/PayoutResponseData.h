#pragma once

#include "platform/account/BalanceReply.h"

namespace kavo {

// The back end's balances reply to a payout request.
using PayoutResponseData = BalanceReply<struct PayoutResponseDataKind>;

}  // namespace kavo
