/*
 * Builds the store address from the Android package id and returns the device's answer to opening
 * it.
 */
#include "platform/core/OpenAppStore.h"

#include "engine/core/AsciiText.h"

namespace kavo {

std::string OpenAppStore::StoreUrl(std::string_view androidId) {
    return "market://details?id=" + engine::PercentEncode(androidId);
}

bool OpenAppStore::Open(std::string_view, std::string_view androidId, engine::Device& device) {
    return device.OpenUrl(StoreUrl(androidId));
}

}  // namespace kavo
