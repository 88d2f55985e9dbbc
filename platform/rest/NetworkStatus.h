#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/services/Http.h"

namespace kavo {

// Whether the device is taken to be online. The flag is set by a probe (a plain GET of the
// probe address), by every successful back-end call, and is probed again after every failed
// call, when the app resumes, and every 5 seconds while it is false.
//
// At most one probe runs: a new Check stops the running one, whose result is then never
// delivered. A probe that gets no answer within its time limit counts as offline. The probe
// runs as a routine of this component, so it ends with the component's object.
//
// Holds a reference to the HTTP service, which must outlive it. Main thread only.
class NetworkStatus : public engine::Component {
  public:
    NetworkStatus(engine::Http& http, std::string probeUrl, double probeTimeoutSeconds);

    // The device is taken to be online; true until a probe says otherwise.
    bool isConnected = true;

    // Starts a probe, stopping the one that runs.
    void Check();
    // A probe's result.
    void OnResults(bool connected);
    void OnRestCallSuccess() { SetConnected(true); }
    // Logs the failure body and probes.
    void OnRestCallFailed(std::string_view reason);
    // The probe routine: GETs the probe address and calls `action` with the result.
    engine::Routine CheckInternetConnection(std::function<void(bool)> action);

    // Raised each time the device comes back online after being offline. Several parts wait
    // for it (kept credits, a sign-in kept while offline); a listener that may go before this
    // component must not touch itself once gone (hold a weak view), since it is never removed.
    engine::Event<>& ConnectionBack() { return _connectionBack; }

    bool IsChecking() const { return _checking; }
    const std::string& ProbeUrl() const { return _probeUrl; }

  protected:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

  private:
    // Records the state and raises ConnectionBack on the change to online.
    void SetConnected(bool connected);
    engine::Http& _http;
    std::string _probeUrl;
    double _probeTimeoutSeconds;

    engine::RoutineHandle _networkCheckCoroutine;
    float _tryInterval = 5.0f;
    float _elapsedTimeSinceLastTry = 0.0f;
    bool _checking = false;
    engine::Event<> _connectionBack;
};

}  // namespace kavo
