#pragma once

#include "platform/rest/IBalanceDataManager.h"

namespace kavo {

// The balance data as the platform facade uses it, besides what the REST client hands it.
class IPlatformBalanceDataManager : public IBalanceDataManager {
  public:
    // Forgets the signed-out user's balance state.
    virtual void ClearDataOnUserLogout() = 0;
};

}  // namespace kavo
