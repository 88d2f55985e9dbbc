/*
 * Lets a test watch the traffic between the game and its platform. The callback from Template
 * creates the component under the parent it is given and passes its address back to the test.
 * After that, most commands add their name to `calls`, and several also keep their arguments in a
 * list of their own, while the queries return fixed answers or `adReady` and record nothing.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "platform/core/KAVOPlatformGameConnector.h"
#include "platform/core/PlatformFacade.h"

namespace Numbrawl::testing {

// A platform facade that records what the game asks of it and answers as told.
class RecordingPlatform final : public engine::Component, public kavo::PlatformFacade {
  public:
    struct EndCall {
        float time;
        int64_t score;
        bool prepareToShowAds;
        int32_t level;
        kavo::GameStates next;
    };
    struct AdCall {
        kavo::AdPlacementType placement;
        bool awardScoreTokens;
    };

    // What it answers.
    bool adReady = false;

    // What it heard, in order.
    std::vector<std::string> calls;
    std::vector<EndCall> ends;
    std::vector<AdCall> ads;
    std::vector<std::pair<float, int64_t>> updates;
    std::vector<int32_t> starts;
    std::vector<engine::Color> buttonColors;
    std::vector<float> cameraDepths;
    std::string loadedProductName;
    // Null until LoadPlatform runs. It does not own the connector, so it may be used only while
    // that object lives.
    kavo::KAVOPlatformGameConnector* connector = nullptr;

    void LoadPlatform(const std::vector<engine::Canvas*>&, const kavo::GameProductData& gpData,
                      kavo::KAVOPlatformGameConnector& gameConnector,
                      engine::EventSystem*) override {
        calls.push_back("LoadPlatform");
        // Stored as a string of its own, so it can still be read after `gpData` is gone.
        loadedProductName = gpData.ProductName();
        connector = &gameConnector;
    }
    void SetCameraVariables(float depth) override {
        calls.push_back("SetCameraVariables");
        cameraDepths.push_back(depth);
    }
    void SetPlatformButtonColor(engine::Color color) override {
        calls.push_back("SetPlatformButtonColor");
        buttonColors.push_back(color);
    }
    void StartNewGame(int32_t level) override {
        calls.push_back("StartNewGame");
        starts.push_back(level);
    }
    // Goes into `updates` only, so `calls` does not show where an update fell among the other
    // commands.
    void UpdateGameData(float time, int64_t score) override { updates.emplace_back(time, score); }
    void UpdateGameData(float, float) override { calls.push_back("UpdateGameData(percent)"); }
    void EndGame(float time, int64_t score, bool prepare, int32_t level,
                 kavo::GameStates next) override {
        calls.push_back("EndGame");
        ends.push_back({time, score, prepare, level, next});
    }
    // The suffix tells this overload from the score one in `calls`; its arguments are dropped and
    // `ends` does not grow.
    void EndGame(float, float, bool, int32_t, kavo::GameStates) override {
        calls.push_back("EndGame(percent)");
    }
    void OnGameStateChange(kavo::GameStates) override { calls.push_back("OnGameStateChange"); }
    // One flag answers for every placement, and ShowAd does not reset it.
    bool IsAdReady(kavo::AdPlacementType) override { return adReady; }
    void ShowAd(kavo::AdPlacementType placement, bool award) override {
        calls.push_back("ShowAd");
        ads.push_back({placement, award});
    }
    void SpendTokens(int32_t) override { calls.push_back("SpendTokens"); }
    // Stays true however often SpendTokens is called, since no balance is kept.
    bool CanSpendTokens(int32_t) override { return true; }
    int32_t GetSpendEventTokenAmount(int32_t) override { return 7; }
    bool UserIsAMember() override { return true; }
    std::string GetUserCurrentLanguageCode() override { return "fr"; }

    // A template that builds this facade under the connector and reports it through `out`.
    static kavo::KAVOPlatformGameConnector::PlatformTemplate Template(RecordingPlatform*& out);
};

// Defined in a header, so it must be inline for several source files to include it without
// duplicate definitions.
inline kavo::KAVOPlatformGameConnector::PlatformTemplate RecordingPlatform::Template(
    RecordingPlatform*& out) {
    // Captures the caller's pointer variable by reference, so that variable must still exist when
    // the callback runs. It is not written before then, and a second run would overwrite it with
    // the newer component.
    return [&out](engine::GameObject& parent) -> kavo::PlatformFacade* {
        auto& object = parent.scene().CreateObject("KAVOPlatformManager", &parent);
        out = &object.AddComponent<RecordingPlatform>();
        return out;
    };
}

}  // namespace Numbrawl::testing
