/*
 * Starts the platform load through the connector, with every argument empty.
 */
#include "platform/facade/PlatformOnly.h"

#include "platform/core/KAVOPlatformGameConnector.h"

namespace kavo {

void PlatformOnly::Start() {
    _connector.LoadPlatform({}, {}, {}, {}, {}, {});
}

}  // namespace kavo
