#pragma once

#include "engine/core/Component.h"

namespace kavo {

class KAVOPlatformGameConnector;

// Loads the platform in a scene without a game: the platform's panels, sign-in and balance
// work on their own, and nothing is reported back. The connector belongs to the same scene.
class PlatformOnly : public engine::Component {
  public:
    explicit PlatformOnly(KAVOPlatformGameConnector& connector) : _connector(connector) {}

  protected:
    void Start() override;

  private:
    KAVOPlatformGameConnector& _connector;
};

}  // namespace kavo
