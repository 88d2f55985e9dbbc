/*
 * Keeps the online flag by probing an address and raises an event when the connection returns.
 * Check starts the probe routine, whose result reaches SetConnected through OnResults; Update
 * repeats this while the flag is false and no probe runs.
 */
#include "platform/rest/NetworkStatus.h"

#include <utility>

#include "platform/core/PlatformDebugConsole.h"
#include "platform/rest/RestLogText.h"

namespace kavo {

NetworkStatus::NetworkStatus(engine::Http& http, std::string probeUrl, double probeTimeoutSeconds)
    : _http(http), _probeUrl(std::move(probeUrl)), _probeTimeoutSeconds(probeTimeoutSeconds) {}

void NetworkStatus::Start() {
    isConnected = true;
    Check();
}

void NetworkStatus::OnApplicationPause(bool paused) {
    if (!paused)
        Check();
}

void NetworkStatus::Update() {
    if (isConnected || _checking)
        return;
    _elapsedTimeSinceLastTry += static_cast<float>(Time().deltaTime);
    // Time counts only while offline with no probe running, so the wait is measured from the last
    // result, not from the start of the last probe.
    if (_elapsedTimeSinceLastTry > _tryInterval)
        Check();
}

void NetworkStatus::Check() {
    PlatformDebugConsole::Print("NetworkStatus:Check()");
    if (_networkCheckCoroutine) {
        StopRoutine(_networkCheckCoroutine);
        _networkCheckCoroutine = {};
    }
    _checking = true;
    _networkCheckCoroutine =
        StartRoutine(CheckInternetConnection([this](bool connected) { OnResults(connected); }));
    // On an inactive object nothing starts; no probe is then pending.
    if (!_networkCheckCoroutine)
        _checking = false;
}

void NetworkStatus::OnResults(bool connected) {
    _checking = false;
    _networkCheckCoroutine = {};
    _elapsedTimeSinceLastTry = 0.0f;
    PlatformDebugConsole::Print(connected ? "NetworkStatus: Internet Available!"
                                          : "NetworkStatus: Internet Not Available");
    SetConnected(connected);
}

void NetworkStatus::SetConnected(bool connected) {
    // Compared before the flag is overwritten, and raised after, so listeners already see
    // isConnected as true. A repeated true raises nothing.
    const bool cameBack = connected && !isConnected;
    isConnected = connected;
    if (cameBack)
        _connectionBack.Invoke();
}

// A failed call does not clear the flag itself; only the probe's result can do that.
void NetworkStatus::OnRestCallFailed(std::string_view reason) {
    PlatformDebugConsole::Print("NetworkStatus:OnRestCallFailed() reason " + RestLogText(reason));
    Check();
}

engine::Routine NetworkStatus::CheckInternetConnection(std::function<void(bool)> action) {
    engine::HttpRequest probe;
    probe.method = engine::HttpMethod::Get;
    probe.url = _probeUrl;
    engine::HttpOperation www = _http.Send(std::move(probe));
    // Unscaled time keeps the limit running when the game's time scale is slowed or set to zero.
    const double deadline = Time().unscaledTime + _probeTimeoutSeconds;
    co_await engine::WaitUntil(
        [&www, this, deadline] { return www.IsDone() || Time().unscaledTime >= deadline; });

    bool result = false;
    if (!www.IsDone()) {
        www.Abort();
        PlatformDebugConsole::PrintError(
            "NetworkStatus:CheckInternetConnection() Error no answer within " +
            std::to_string(_probeTimeoutSeconds) + " s");
    } else if (!www.Error().empty()) {
        // The error text alone decides here; the response's status code is not looked at.
        PlatformDebugConsole::PrintError("NetworkStatus:CheckInternetConnection() Error " +
                                         www.Error());
    } else {
        PlatformDebugConsole::Print("NetworkStatus:CheckInternetConnection() Success ");
        result = true;
    }
    if (action)
        action(result);
}

}  // namespace kavo
