/*
 * Builds the platform in order of dependence: the settings and the data folder are checked first,
 * then come the device services, the host and last the managers, which need the host. Two of the
 * host's callbacks need the managers in turn, so they look them up through the platform object
 * when called. The destructor takes this apart in the opposite order, starting with the scene.
 */
#include "DesktopPlatform.h"

#include <utility>
#include <vector>

#include "DesktopPlatformManagers.h"
#include "engine/core/Engine.h"
#include "engine/services/DataFolder.h"
#include "engine/services/Device.h"
#include "engine/services/StorageKeys.h"
#include "platform/core/PlatformSettings.h"
#include "platform/facade/KAVOPlatformHost.h"
#include "platform/rest/RestSettings.h"

engine::Result<std::unique_ptr<DesktopPlatform>> DesktopPlatform::Create(
    const kavo::PlatformSettings& settings, const Collaborators& with, Options options) {
    auto rest = kavo::RestSettings::From(settings);
    if (!rest)
        return engine::Failure{rest.Error()};
    auto folder = engine::DataFolder::Open(options.dataFolder);
    if (!folder) {
        return engine::Failure{"cannot use the data folder " + options.dataFolder.string() + ": " +
                               folder.Error()};
    }
    // The callbacks below capture this object by reference; it lives on the heap, so its address
    // stays the same when the pointer is returned.
    std::unique_ptr<DesktopPlatform> platform(new DesktopPlatform());
    DesktopPlatform& p = *platform;
    p.dataFolder_ = std::make_unique<engine::DataFolder>(std::move(folder).Value());
    p.device_ = std::make_unique<engine::Device>(with.device, *p.dataFolder_, options.appVersion,
                                                 options.arguments);
    // The callbacks hold this plain pointer. It stays valid for them because the destructor resets
    // the managers and the host before the device member goes.
    engine::Device* device = p.device_.get();
    auto uniqueID = [device] { return device->UniqueIdentifier(); };

    kavo::KAVOPlatformHost::Options host;
    const engine::StorageKeys keys{settings.KEY_1, settings.KEY_2};
    host.engine = &with.engine;
    host.transport = &with.transport;
    host.prefs = &with.prefs;
    host.clock = &with.clock;
    host.storageKeys = keys;
    host.rest = rest.Value();
    host.appVersion = device->AppVersion();
    host.uniqueID = uniqueID;
    host.systemLanguage = [device] { return device->SystemLanguage(); };
    // The player's language choice shows the platform's screens in that language.
    p.startLanguage_ = options.startLanguage;
    host.setLanguage = [&p](std::string_view code) {
        // A call that comes before the managers exist is dropped without using up the start
        // language.
        if (!p.managers_)
            return;
        // The launch's language replaces the stored choice once, when the account loads it.
        if (!p.startLanguage_.empty()) {
            // The exchange empties the start language as it is used: started with "de", the first
            // call sets "de" whatever its code, and a later call with "fr" sets "fr".
            p.managers_->SetLanguage(std::exchange(p.startLanguage_, std::string()));
            return;
        }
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
    managers.engine = &with.engine;
    managers.ui = &with.ui;
    managers.prefs = &with.prefs;
    managers.clock = &with.clock;
    managers.dataFolder = p.dataFolder_.get();
    managers.storageKeys = keys;
    managers.uniqueID = uniqueID;
    managers.seed = options.seed;
    managers.device = device;
    managers.assetFolder = options.assetFolder;
    managers.decodePicture = options.decodePicture;
    managers.formatTokens = options.formatTokens;
    managers.soundSettings = options.soundSettings;
    managers.audio = options.audio;
    // If this fails, engine_ is still null, so the destructor leaves the caller's scene untouched.
    auto made = DesktopPlatformManagers::Create(*p.host_, settings, std::move(managers));
    if (!made)
        return engine::Failure{made.Error()};
    p.managers_ = std::move(made).Value();
    // From here on the scene's platform objects may refer to what was made.
    p.engine_ = &with.engine;
    return platform;
}

DesktopPlatform::~DesktopPlatform() {
    if (engine_ != nullptr) {
        engine::Scene& scene = engine_->GetScene();
        // The loop runs over a copy of the root list, so destroying an object cannot disturb the
        // iteration.
        for (engine::GameObject* root : std::vector<engine::GameObject*>(scene.Roots()))
            scene.Destroy(*root);
        scene.FreeDestroyed();
    }
    // The managers keep a pointer to the host, so they go first.
    managers_.reset();
    host_.reset();
}

kavo::KAVOPlatformGameConnector::PlatformTemplate DesktopPlatform::Template() {
    return host_->Template();
}
