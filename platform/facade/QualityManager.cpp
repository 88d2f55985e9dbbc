/*
 * Compares the two rates on each update and writes the target only when they differ.
 */
#include "platform/facade/QualityManager.h"

namespace kavo {

void QualityManager::Update() {
    if (_control == nullptr)
        return;
    int refresh = _control->ScreenRefreshRate();
    // A rate of 0 or less leaves the target as it is.
    if (refresh > 0 && _control->TargetFrameRate() != refresh)
        _control->SetTargetFrameRate(refresh);
}

}  // namespace kavo
