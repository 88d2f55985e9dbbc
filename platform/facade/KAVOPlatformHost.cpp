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

KAVOPlatformHost::KAVOPlatformHost(Options options) : options_(std::move(options)) {
    if (options_.engine == nullptr || options_.transport == nullptr || options_.prefs == nullptr ||
        options_.clock == nullptr)
        throw std::invalid_argument(
            "the platform host needs the engine, an HTTP transport, "
            "the preference store and a clock");
    http_ = std::make_unique<engine::Http>(*options_.engine, *options_.transport, options_.http);
    prefs_ = std::make_unique<ProtectedPreferences>(*options_.prefs, options_.storageKeys);
    UserAccountData::Links links;
    links.setLanguage = options_.setLanguage;
    // The analytics arrive with the platform's managers, after the record is made.
    links.recordVerified = [this] {
        if (parts_.facade != nullptr && parts_.facade->Analytics() != nullptr)
            parts_.facade->Analytics()->RecordVerified();
    };
    user_ = std::make_unique<UserAccountData>(*prefs_, std::move(links));
    helper_ = std::make_unique<NetworkHelper>(
        options_.storageKeys, options_.rest.digest_secret, options_.appVersion,
        [this] {
            return parts_.facade != nullptr ? parts_.facade->GetAppProductName() : std::string();
        },
        *options_.clock);

    services_.http = http_.get();
    services_.networkHelper = helper_.get();
    services_.clock = options_.clock;
    services_.userData = user_.get();
    services_.storageKeys = &options_.storageKeys;
    services_.restDomain = options_.rest.rest_domain;
    services_.probeUrl = options_.rest.probe_url;
    services_.probeTimeoutSeconds = options_.rest.ProbeTimeoutSeconds();
    services_.appVersion = options_.appVersion;
    services_.uniqueID = options_.uniqueID;
    services_.frameRate = options_.frameRate;
    services_.systemLanguage = options_.systemLanguage;
    services_.pingChinaUrl = options_.pingChinaUrl;
    services_.pingChinaEchoUrl = options_.pingChinaEchoUrl;
    services_.addManagers = options_.addManagers;
}

KAVOPlatformHost::~KAVOPlatformHost() = default;

KAVOPlatformGameConnector::PlatformTemplate KAVOPlatformHost::Template() {
    return [this](engine::GameObject& parent) -> PlatformFacade* {
        if (parts_.facade == nullptr)
            parts_ = BuildKAVOPlatform(parent, services_);
        return parts_.facade;
    };
}

}  // namespace kavo
