#pragma once

#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/services/DataFolder.h"
#include "engine/services/FakeHttpTransport.h"
#include "engine/services/Http.h"
#include "platform/imagecache/ImageDatabase.h"
#include "platform/imagecache/ImageDownloader.h"
#include "tests/platform/imagecache/TinyImageCodec.h"
#include "tests/support/TempFolder.h"

namespace kavo::testing {

// An image cache on a fresh data folder, with its downloader in a scene on a fake transport,
// and an owner component for the inventories to initialise with.
struct CacheRig {
    CacheRig() {
        engine.GetScene()
            .CreateObject("ImageDownloader")
            .AddComponent<ImageDownloader>(database, http);
        owner = &engine.GetScene().CreateObject("Owner").AddComponent<engine::Component>();
        runner.Step();
    }
    // Answers the oldest download with a small picture.
    void Deliver() {
        transport.Reply(200, TinyImageCodec::Picture(1, 1));
        runner.Step(2);
    }

    testsupport::TempFolder temp{"inventory"};
    engine::FakeClock clock;
    engine::Engine engine{clock};
    engine::HeadlessRunner runner{engine, 1.0 / 64.0, &clock};
    engine::FakeHttpTransport transport;
    engine::Http http{engine, transport};
    TinyImageCodec codec;
    engine::DataFolder dataFolder = engine::DataFolder::Open(temp.Path()).Value();
    ImageDatabase database{dataFolder, codec};
    engine::Component* owner = nullptr;
    engine::SpritePtr defaultIcon =
        engine::Sprite::FromPixels("default", std::make_shared<engine::PixelBuffer>(1, 1));
};

}  // namespace kavo::testing
