#pragma once

#include "platform/account/BalanceReply.h"

namespace kavo {

// The back end's balances reply to a token conversion.
using ConvertTokensResponseData = BalanceReply<struct ConvertTokensResponseDataKind>;

}  // namespace kavo
