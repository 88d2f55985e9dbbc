/*
 * Builds the services the platform runs on and keeps them alive for it. The constructor checks its
 * required pointers, creates the HTTP service, the preferences, the account record and the request
 * signer in that order, then lists them as plain pointers in _services. Template passes that list
 * to BuildKAVOPlatform when a connector first asks, and the result lands in _parts, which the
 * callbacks made earlier look up when they run.
 */
#include "platform/facade/KAVOPlatformHost.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/services/Http.h"
#include "platform/account/ProtectedPreferences.h"
#include "platform/account/UserAccountData.h"
#include "platform/facade/IPlatformAnalyticEvents.h"
#include "platform/facade/KAVOPlatformManager.h"
#include "platform/rest/NetworkHelper.h"

namespace kavo {

KAVOPlatformHost::KAVOPlatformHost(Options options) : _options(std::move(options)) {
    if (_options.engine == nullptr || _options.transport == nullptr || _options.prefs == nullptr ||
        _options.clock == nullptr)
        throw std::invalid_argument(
            "the platform host needs the engine, an HTTP transport, "
            "the preference store and a clock");
    _http = std::make_unique<engine::Http>(*_options.engine, *_options.transport, _options.http);
    _prefs = std::make_unique<ProtectedPreferences>(*_options.prefs, _options.storageKeys);
    UserAccountData::Links links;
    links.setLanguage = _options.setLanguage;
    links.systemLanguage = _options.systemLanguage;
    // The analytics arrive with the platform's managers, after the record is made.
    links.recordVerified = [this] {
        if (_parts.facade != nullptr && _parts.facade->Analytics() != nullptr)
            _parts.facade->Analytics()->RecordVerified();
    };
    _user = std::make_unique<UserAccountData>(*_prefs, std::move(links));
    _helper = std::make_unique<NetworkHelper>(
        _options.storageKeys, _options.rest.digest_secret, _options.appVersion,
        [this] {
            // Looked up at each call, so the helper can be made before the platform exists: until
            // Template has built it the name is empty text, afterwards it is the facade's current
            // one.
            return _parts.facade != nullptr ? _parts.facade->GetAppProductName() : std::string();
        },
        *_options.clock);

    _services.http = _http.get();
    _services.networkHelper = _helper.get();
    _services.clock = _options.clock;
    _services.userData = _user.get();
    _services.storageKeys = &_options.storageKeys;
    _services.restDomain = _options.rest.rest_domain;
    _services.probeUrl = _options.rest.probe_url;
    _services.probeTimeoutSeconds = _options.rest.ProbeTimeoutSeconds();
    _services.appVersion = _options.appVersion;
    _services.uniqueID = _options.uniqueID;
    _services.frameRate = _options.frameRate;
    _services.systemLanguage = _options.systemLanguage;
    _services.pingChinaUrl = _options.pingChinaUrl;
    _services.pingChinaEchoUrl = _options.pingChinaEchoUrl;
    _services.addManagers = _options.addManagers;
}

// Defined here because the header only forward-declares the owned types, and unique_ptr needs them
// complete to delete them. Members go in reverse order, so the account record is destroyed before
// the preferences it was given.
KAVOPlatformHost::~KAVOPlatformHost() = default;

KAVOPlatformGameConnector::PlatformTemplate KAVOPlatformHost::Template() {
    return [this](engine::GameObject& parent) -> PlatformFacade* {
        if (_parts.facade == nullptr)
            _parts = BuildKAVOPlatform(parent, _services);
        return _parts.facade;
    };
}

}  // namespace kavo
