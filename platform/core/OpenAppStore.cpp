#include "platform/core/OpenAppStore.h"

#include <cstdio>

namespace kavo {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string OpenAppStore::StoreUrl(std::string_view androidId) {
    std::string url = "market://details?id=";
    for (unsigned char c : androidId) {
        if (IsUnreserved(c)) {
            url.push_back(static_cast<char>(c));
        } else {
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", c);
            url += buffer;
        }
    }
    return url;
}

bool OpenAppStore::Open(std::string_view, std::string_view androidId, engine::Device& device) {
    return device.OpenUrl(StoreUrl(androidId));
}

}  // namespace kavo
