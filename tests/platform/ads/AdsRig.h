/*
 * Assembles the ad stack over scripted SDKs so that tests can drive it frame by frame without a
 * network or a real ad service. Calls go from the fake facade to the ad manager, the mediation
 * manager, a mediator and its SDK; events return through the listener and end in the facade's
 * outcomes. The rig's constructor wires the objects together but initialises nothing, so a test
 * can still change choices and SDK behaviour before it calls Start. A separate helper records
 * console lines for tests that check the log.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/services/FakeHttpTransport.h"
#include "engine/services/Http.h"
#include "engine/services/MemoryPrefs.h"
#include "platform/account/ProtectedPreferences.h"
#include "platform/ads/AdManager.h"
#include "platform/ads/AdMediationManager.h"
#include "platform/ads/IAdFacade.h"
#include "platform/ads/IronSourceListener.h"
#include "platform/ads/IronSourceMediation.h"
#include "platform/ads/ScriptedAdSdk.h"
#include "platform/analytics/AnalyticEvents.h"
#include "platform/analytics/MemoryGameAnalyticsClient.h"
#include "platform/core/PlatformDebugConsole.h"
#include "platform/rest/NetworkStatus.h"

namespace kavo::testing {

// A power of two is exact in binary, so summed frame times do not drift: 64 frames make exactly
// one second.
inline constexpr double kFrame = 1.0 / 64.0;

// The facade as the ad managers see it, acting as the real one does on a failure: the
// alternating unit moves on again.
struct FakeAdFacade final : IAdFacade {
    std::map<AdPlacementType, AdUnitChoice> choices;
    bool interstitials = true;
    bool rewardedVideos = true;
    // Empty for a guest, in which case the SDK is given the user id 1.
    std::optional<int32_t> member;
    // Not owned. It stays null until the rig's constructor sets it, so the methods below check it
    // first.
    AdManager* adManager = nullptr;
    // Remembers the placement of the latest ShowAd, since the failure callback is told only the
    // unit.
    AdPlacementType current = AdPlacementType::GAMEOVER;
    std::vector<std::string> outcomes;
    int initCompleteCalls = 0;

    AdUnitChoice AdUnitChoiceForPlacement(AdPlacementType placement) const override {
        auto it = choices.find(placement);
        // A placement without an entry counts as interstitial only, so tests list just the ones
        // that differ.
        return it == choices.end() ? AdUnitChoice::INTERSTITIAL_ONLY : it->second;
    }
    bool UsesInterstitials() const override { return interstitials; }
    bool UsesRewardedVideos() const override { return rewardedVideos; }
    std::string AdAppKey() const override { return "app-key"; }
    std::optional<int32_t> MemberUserID() const override { return member; }
    std::string DeviceUniqueID() const override { return "device-1"; }
    void CheckSDKAndDataInitComplete() override { ++initCompleteCalls; }
    void OnAdClosed(AdUnit unit) override {
        outcomes.push_back("closed:" + std::string(ToString(unit)));
    }
    void OnAdRewardSuccess(AdUnit unit) override {
        outcomes.push_back("reward:" + std::string(ToString(unit)));
    }
    void OnAdFailedToPlay(AdUnit unit) override {
        outcomes.push_back("failed:" + std::string(ToString(unit)));
        // After a show that was tried and failed, this is the second move and brings the turn back
        // to the same unit. When nothing was ready it is the only move, so the other unit comes
        // next.
        if (adManager != nullptr)
            adManager->UpdateNextAdUnit(current);
    }
    // What the facade's ShowAd does with the ad manager.
    void ShowAd(AdPlacementType placement) {
        // Must be set before playing, because a failure reported during the ad reads it.
        current = placement;
        if (adManager != nullptr && adManager->IsAdReady(placement)) {
            adManager->PlayAd(placement);
            return;
        }
        // The unit is looked up before the call moves the turn, so the failure is recorded under
        // the unit that was due: "failed:INTERSTITIAL" first, then the video is next.
        OnAdFailedToPlay(adManager != nullptr
                             ? adManager->GetCurrentAdUnitForPlacementType(placement)
                             : AdUnit::INTERSTITIAL);
    }
};

// One mediator over a scripted SDK (or `mediatorCount` of them, each over its own SDK), the
// mediation manager, the ad manager, and a scene stepped at 1/64 s.
class AdsRig {
  public:
    explicit AdsRig(int mediatorCount = 1) {
        engine::GameObject& root = engine.GetScene().CreateObject("Ads");
        engine::GameObject& offline = engine.GetScene().CreateObject("Network");
        offline.SetActive(false);  // the status is set by the test, never probed
        // Created before the mediators, which take this pointer in their constructors.
        network = &offline.AddComponent<NetworkStatus>(http, "http://127.0.0.1:9/", 1.0);
        mediation = &root.AddComponent<AdMediationManager>(facade);
        std::vector<AdMediator*> list;
        for (int i = 0; i < mediatorCount; ++i) {
            engine::GameObject& obj =
                engine.GetScene().CreateObject("Mediator" + std::to_string(i), &root);
            auto& sdk = obj.AddComponent<ScriptedAdSdk>();
            // The order within a mediator object matters: the listener needs the SDK, and the
            // mediation needs both.
            auto& listener = obj.AddComponent<IronSourceListener>(sdk, facade, &analytics);
            auto& mediator =
                obj.AddComponent<IronSourceMediation>(sdk, facade, listener, network, &analytics);
            sdks.push_back(&sdk);
            mediators.push_back(&mediator);
            list.push_back(&mediator);
        }
        // Both ad kinds use the same mediators in the same order.
        mediation->SetInterstitialMediators(list);
        mediation->SetRewardedVideoMediators(list);
        adManager = &root.AddComponent<AdManager>(facade, mediation);
        // From here on a failure reported to the facade also moves this manager's turn.
        facade.adManager = adManager;
    }

    // Initialises the mediation and lets the SDKs' first events arrive.
    void Start() {
        adManager->Initialize();
        // Two frames are enough for a scripted SDK to report that it is ready and for the first
        // ads to load.
        runner.Step(2);
    }

    // Counts the recorded ad events of one action and ad type, whether or not they carry a reason.
    // Each comparison yields a bool that is added as 0 or 1.
    size_t AdEvents(GAAdAction action, GAAdType type) const {
        size_t n = 0;
        for (const auto& r : gameClient.records)
            n += (r.kind == GameAnalyticsRecord::Kind::Ad ||
                  r.kind == GameAnalyticsRecord::Kind::AdWithReason) &&
                 r.action == action && r.adType == type;
        return n;
    }

    // Members are built in this order and several take references to earlier ones, so a new member
    // must come after whatever it uses.
    engine::FakeClock clock;
    engine::Engine engine{clock};
    engine::HeadlessRunner runner{engine, kFrame, &clock};
    engine::FakeHttpTransport transport;
    engine::Http http{engine, transport};
    engine::MemoryPrefs store;
    engine::StorageKeys keys{"numbrawl-dev-k1", "numbrawl-dev-iv2"};
    ProtectedPreferences prefs{store, keys};
    MemoryGameAnalyticsClient gameClient;
    GameAnalyticsManager gameAnalytics{gameClient, prefs};
    AnalyticEvents analytics{gameAnalytics, prefs, nullptr, nullptr};
    FakeAdFacade facade;
    NetworkStatus* network = nullptr;
    AdMediationManager* mediation = nullptr;
    AdManager* adManager = nullptr;
    // Not owned: the components belong to the scene. Both lists share an index, so mediators[i]
    // runs over sdks[i].
    std::vector<ScriptedAdSdk*> sdks;
    std::vector<IronSourceMediation*> mediators;
};

// Collects the platform console's lines while it lives.
class ConsoleLines {
  public:
    // Saves the console switch before turning it on, so that the destructor can restore whatever
    // the test started with.
    ConsoleLines()
        : wasShown_(PlatformDebugConsole::_showDebug),
          listener_([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); }) {
        PlatformDebugConsole::_showDebug = true;
    }
    ~ConsoleLines() { PlatformDebugConsole::_showDebug = wasShown_; }
    // The listener's callback holds this object's address, so a copy would not receive any lines
    // of its own.
    ConsoleLines(const ConsoleLines&) = delete;
    ConsoleLines& operator=(const ConsoleLines&) = delete;

    // Returns copies of the matching lines in the order they arrived; an empty part matches every
    // line.
    std::vector<std::string> Containing(std::string_view part) const {
        std::vector<std::string> found;
        for (const auto& line : lines)
            if (line.find(part) != std::string::npos)
                found.push_back(line);
        return found;
    }

    // Declared before the listener, so it is destroyed after it and the callback never writes to a
    // dead vector.
    std::vector<std::string> lines;

  private:
    bool wasShown_;
    engine::ScopedLogListener listener_;
};

}  // namespace kavo::testing
