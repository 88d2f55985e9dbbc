/*
 * Puts the streak views and a claim window on one canvas, fed with made-up items. The constructor
 * loads the settings, then Build fills the inventory and hands it, with those settings, to all
 * three widgets by way of one shared column.
 */
#include "tools/gallery/StreaksGallery.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIBuilder.h"
#include "platform/streaks/Claim.h"
#include "platform/streaks/ViewOverall.h"
#include "platform/streaks/ViewToday.h"

namespace gallery {

namespace {

kavo::IStreaksInventory::Item Sample(const char* name, int32_t length, bool claimed,
                                     int32_t pending) {
    kavo::IStreaksInventory::Item item;
    item.Name = name;
    item.Length = length;
    // A pending amount rules out an available reward even when unclaimed: (false, 40) gives
    // available false and pending true, while (true, 0) gives false for both.
    item.NextRewardAvailable = !claimed && pending == 0;
    item.HasPendingReward = pending > 0;
    item.PendingRewardAmount = pending;
    item.NextRewards = {20, 30, 40, 50, 60, 70, 80, 90, 100, 100, 100, 100, 100, 100};
    return item;
}

}  // namespace

StreaksGallery::StreaksGallery(const std::string& assetFolder)
    : _assetFolder(assetFolder),
      _settings(kavo::StreaksSettings::LoadFile(
          assetFolder + "/" + std::string(kavo::StreaksSettings::kFileName), engine::Theme())) {}

// The pointer accessors return null until this has run.
void StreaksGallery::Build(engine::Scene& scene, engine::UIRoot& ui) {
    // Named so that the scope lasts until Build returns; an unnamed temporary would end on this
    // line.
    engine::Scene::BuildScope scope(scene);
    const engine::Theme theme;
    engine::UIBuilder kit(scene, theme, _assetFolder);
    auto& root = engine::RectTransform::Create(scene, "StreaksGallery");
    _canvas = &root.gameObject().AddComponent<engine::Canvas>(ui);
    root.gameObject().AddComponent<engine::GraphicRaycaster>();
    kit.PictureOn(kit.Fill("Background", root), nullptr, theme.colors.surface);
    auto& page = kit.Column(kit.Fill("Page", root, 40, 40, 40, 40), {.name = "Views"});

    _inventory.Initialize(root.gameObject().AddComponent<engine::Component>());
    // Filled before the views are built, so the inventory they receive already holds the samples.
    _inventory.UpdateInventory({Sample("numbrawl-1", 4, false, 40),
                                Sample("tilestack-2", 3, true, 0),
                                Sample("wordhop-3", 1, false, 10)});
    _today = &kavo::ViewToday::Build(kit, page, _inventory, _settings, _assetFolder);
    _overall = &kavo::ViewOverall::Build(kit, page, _inventory, _settings, _assetFolder);
    // The name matches the first sample, whose pending amount is 40.
    _claim = &kavo::Claim::Build(kit, page, _inventory, _settings, "numbrawl-1", true);
}

}  // namespace gallery
