#include "DesktopPlatform.h"

#include <utility>
#include <vector>

#include "DesktopPlatformManagers.h"
#include "engine/core/Engine.h"
#include "engine/services/DataFolder.h"
#include "engine/services/Device.h"
#include "platform/core/PlatformSettings.h"
#include "platform/facade/KAVOPlatformHost.h"
#include "platform/rest/RestSettings.h"

engine::Result<std::unique_ptr<DesktopPlatform>> DesktopPlatform::Create(
    const kavo::PlatformSettings& settings, Options options) {
    auto rest = kavo::RestSettings::From(settings);
    if (!rest)
        return engine::Failure{rest.Error()};
    auto folder = engine::DataFolder::Open(options.dataFolder);
    if (!folder) {
        return engine::Failure{"cannot use the data folder " + options.dataFolder.string() + ": " +
                               folder.Error()};
    }
    std::unique_ptr<DesktopPlatform> platform(new DesktopPlatform());
    DesktopPlatform& p = *platform;
    p.dataFolder_ = std::make_unique<engine::DataFolder>(std::move(folder).Value());
    p.device_ = std::make_unique<engine::Device>(*options.device, *p.dataFolder_,
                                                 options.appVersion, options.arguments);
    engine::Device* device = p.device_.get();
    auto uniqueID = [device] { return device->UniqueIdentifier(); };

    kavo::KAVOPlatformHost::Options host;
    host.engine = options.engine;
    host.transport = options.transport;
    host.prefs = options.prefs;
    host.clock = options.clock;
    host.storageKeys = options.storageKeys;
    host.rest = rest.Value();
    host.appVersion = device->AppVersion();
    host.uniqueID = uniqueID;
    host.systemLanguage = [device] { return device->SystemLanguage(); };
    // The player's language choice shows the platform's screens in that language.
    host.setLanguage = [&p](std::string_view code) {
        if (p.managers_)
            p.managers_->SetLanguage(code);
    };
    host.pingChinaUrl = settings.ping_china_url;
    host.pingChinaEchoUrl = settings.ping_china_echo_url;
    // The managers are made right after the host, before the game can load the platform.
    host.addManagers = [&p](kavo::KAVOPlatformParts& parts) {
        if (p.managers_)
            p.managers_->AddManagers(parts);
    };
    p.host_ = std::make_unique<kavo::KAVOPlatformHost>(std::move(host));

    DesktopPlatformManagers::Options managers;
    managers.engine = options.engine;
    managers.ui = options.ui;
    managers.prefs = options.prefs;
    managers.clock = options.clock;
    managers.dataFolder = p.dataFolder_.get();
    managers.storageKeys = options.storageKeys;
    managers.uniqueID = uniqueID;
    managers.seed = options.seed;
    managers.device = device;
    managers.assetFolder = options.assetFolder;
    managers.decodePicture = options.decodePicture;
    managers.formatTokens = options.formatTokens;
    auto made = DesktopPlatformManagers::Create(*p.host_, settings, std::move(managers));
    if (!made)
        return engine::Failure{made.Error()};
    p.managers_ = std::move(made).Value();
    // From here on the scene's platform objects may refer to what was made.
    p.engine_ = options.engine;
    return platform;
}

DesktopPlatform::~DesktopPlatform() {
    if (engine_ != nullptr) {
        engine::Scene& scene = engine_->GetScene();
        for (engine::GameObject* root : std::vector<engine::GameObject*>(scene.Roots()))
            scene.Destroy(*root);
        scene.FreeDestroyed();
    }
    managers_.reset();
    host_.reset();
}

kavo::KAVOPlatformGameConnector::PlatformTemplate DesktopPlatform::Template() {
    return host_->Template();
}
