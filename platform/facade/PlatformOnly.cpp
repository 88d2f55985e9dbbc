#include "platform/facade/PlatformOnly.h"

#include "platform/facade/KAVOPlatformGameConnector.h"

namespace kavo {

void PlatformOnly::Start() {
    _connector.LoadPlatform({}, {}, {}, {}, {}, {});
}

}  // namespace kavo
