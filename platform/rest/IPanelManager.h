#pragma once

namespace kavo {

// What the REST client asks of the panel manager.
class IPanelManager {
  public:
    virtual ~IPanelManager() = default;

    // Shows the new token count and balances on every open panel that shows them.
    virtual void UpdateUIWithNewNumbers() = 0;
};

}  // namespace kavo
