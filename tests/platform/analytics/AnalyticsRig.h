/*
 * Wires the event catalogue to in-memory clients, a fake service status and protected preferences,
 * so tests can switch conditions and read back what was sent. Members are built in declaration
 * order, each using those above it; the preference store comes from outside and must outlive the
 * rig.
 */
#pragma once

#include <memory>

#include "engine/services/MemoryPrefs.h"
#include "platform/account/ProtectedPreferences.h"
#include "platform/analytics/AnalyticEvents.h"
#include "platform/analytics/GameAnalyticsManager.h"
#include "platform/analytics/MemoryGameAnalyticsClient.h"
#include "platform/analytics/MemoryGeneralAnalyticsClient.h"
#include "platform/facade/IAuthenticationManager.h"

namespace kavo::testing {

struct FakeServiceStatus final : IAuthServiceStatus {
    bool safe = true;
    bool initialized = true;
    bool SafeToUse() const override { return safe; }
    bool Initialized() const override { return initialized; }
};

// The catalogue over in-memory clients and one preference store. A new rig over the same
// store is the same installation started again.
struct AnalyticsRig {
    explicit AnalyticsRig(engine::MemoryPrefs& prefStore) : store(prefStore) {}

    engine::MemoryPrefs& store;
    // The same for every rig, so a second one can read the flags a first one stored.
    engine::StorageKeys keys{"numbrawl-dev-k1", "numbrawl-dev-iv2"};
    ProtectedPreferences prefs{store, keys};
    MemoryGameAnalyticsClient gameClient;
    MemoryGeneralAnalyticsClient general;
    FakeServiceStatus status;
    bool playing = false;
    // The lambda reads playing at each call, so tests may change it at any time. It captures this,
    // so a rig must not be copied or moved.
    GameAnalyticsManager gameAnalytics{gameClient, prefs, [this] { return playing; }};
    AnalyticEvents events{gameAnalytics, prefs, &general, &status};

    std::vector<std::string> ProgressionNames() const {
        std::vector<std::string> names;
        for (const auto& r : gameClient.records)
            if (r.kind == GameAnalyticsRecord::Kind::Progression)
                names.push_back(r.name);
        return names;
    }
};

}  // namespace kavo::testing
