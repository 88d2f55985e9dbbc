// What the image cache costs at start: loading its kept icons (JPEG decoding through libjpeg-turbo)
// and the inventory's refresh when they arrive. Icons are 128 x 128, as the back end serves
// them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/SdlImageCacheCodec.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/services/DataFolder.h"
#include "platform/imagecache/IconMask.h"
#include "platform/imagecache/ImageDatabase.h"
#include "platform/streaks/StreaksInventory.h"

namespace {

namespace fs = std::filesystem;

// A data folder holding `count` kept icons.
struct KeptIcons {
    // The count is part of the folder name, so the runs for 3 and 30 icons keep separate folders.
    // The folder is emptied before it is opened, because files left by an interrupted run would
    // otherwise be there beside the new icons.
    explicit KeptIcons(int count) {
        root = fs::temp_directory_path() / ("bench-imagecache-" + std::to_string(count));
        fs::remove_all(root);
        folder.emplace(engine::DataFolder::Open(root).Value());
        kavo::ImageDatabase database(*folder, codec);
        for (int i = 0; i < count; ++i) {
            auto pixels = std::make_shared<engine::PixelBuffer>(128, 128);
            // Steps of 7 wrap at 256: icon 0 gets 0, 7, 14 and so on up to 252, then 3. Adding `i`
            // shifts the pattern, so the icons differ from one another and none is a flat colour.
            for (size_t p = 0; p < pixels->rgba.size(); ++p)
                pixels->rgba[p] = static_cast<uint8_t>((p * 7 + static_cast<size_t>(i)) & 0xFF);
            database.SaveImage("icon-" + std::to_string(i), pixels);
        }
    }
    ~KeptIcons() { fs::remove_all(root); }

    fs::path root;
    SdlImageCacheCodec codec;
    // Optional because the folder can be opened only once the constructor body has cleared `root`.
    std::optional<engine::DataFolder> folder;
};

void BM_LoadKeptIcons(benchmark::State& state) {
    KeptIcons icons(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new database for each pass, so the icons come from the folder again and not from what
        // an earlier pass holds in memory.
        kavo::ImageDatabase database(*icons.folder, icons.codec);
        database.LoadImages();
        benchmark::DoNotOptimize(database.Images().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadKeptIcons)->Arg(3)->Arg(30)->Unit(benchmark::kMillisecond);

// Rounding an icon's corners, paid once when it becomes a picture (the load above includes
// it); `range` is the side in pixels.
void BM_RoundIconCorners(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    engine::PixelBuffer pixels(side, side);
    for (size_t p = 0; p < pixels.rgba.size(); ++p)
        pixels.rgba[p] = 255;
    // The same opaque white input serves each pass; going from side 128 to 512 means sixteen times
    // the pixels.
    for (auto _ : state)
        benchmark::DoNotOptimize(kavo::IconMask::Rounded(pixels));
}
BENCHMARK(BM_RoundIconCorners)->Arg(128)->Arg(512)->Unit(benchmark::kMicrosecond);

void BM_StreaksRefresh(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    kavo::ImageDatabase::ImageMap images;
    std::vector<kavo::IStreaksInventory::Item> records;
    for (int i = 0; i < count; ++i) {
        const std::string name = "app-" + std::to_string(i + 1);
        // The map key equals the record's `Name`. One pixel is enough, since the refresh is
        // measured here and not the picture work.
        images[name] =
            engine::Sprite::FromPixels(name, std::make_shared<engine::PixelBuffer>(1, 1));
        kavo::IStreaksInventory::Item item;
        item.Name = name;
        item.IconUrl = "https://cdn.example/icons/" + name + ".jpg";
        item.Length = i % 5;
        item.NextRewards = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100, 100, 100, 100};
        records.push_back(item);
    }
    // Declared before the engine, so it is destroyed after the engine and the owner component that
    // `Initialize` receives.
    kavo::StreaksInventory inventory(nullptr, nullptr);
    engine::FakeClock clock;
    engine::Engine engine(clock);
    auto& owner = engine.GetScene().CreateObject("Owner").AddComponent<engine::Component>();
    inventory.Initialize(owner);
    // The records go in once, ahead of the loop, which leaves only the image update in the
    // measured time.
    inventory.UpdateInventory(records);
    for (auto _ : state) {
        inventory.UpdateImages(images);
        benchmark::DoNotOptimize(inventory.GetItems().data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StreaksRefresh)->Arg(3)->Arg(30);

}  // namespace
