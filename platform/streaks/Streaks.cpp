/*
 * Puts together the streaks page: a switch, the two views it chooses between, and a claim window
 * layered over them. SetView keeps one view active at a time. A claim is offered from two places,
 * when the page is enabled and when the inventory updates, and both go through OfferClaim, which
 * names the product and lets Claim decide whether there is a reward to show. The dimming
 * background follows the inventory's ClaimToggledHandler, not the claim window directly.
 */
#include "platform/streaks/Streaks.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "platform/streaks/Claim.h"
#include "platform/streaks/StreaksSettings.h"
#include "platform/streaks/ViewOverall.h"
#include "platform/streaks/ViewToday.h"

namespace kavo {

namespace {

// One half of the switch: its caption over the marker that shows when it is chosen.
std::pair<engine::Text*, engine::Image*> Half(engine::UIBuilder& kit, engine::RectTransform& row,
                                              const std::string& term) {
    // The term serves both as the column's name and as the caption's text key.
    auto& column = kit.Column(row, {.name = term, .spacing = 8.0f, .flexible = 1});
    engine::Text& text = kit.Label(
        column, term,
        {.name = "Caption", .style = engine::Theme::TextStyle::Heading, .size = {-1.0f, 100.0f}});
    engine::Image& marker =
        kit.Picture(column, {.name = "Marker",
                             .sprite = engine::ProceduralSprites::RoundedRect(4),
                             .color = kit.theme().colors.accent,
                             .size = {-1.0f, 8.0f},
                             .type = engine::Image::Type::Sliced});
    return {&text, &marker};
}

}  // namespace

Streaks& Streaks::Build(engine::UIBuilder& kit, engine::RectTransform& parent,
                        StreaksInventory& inventory, const StreaksSettings& settings,
                        std::string assetFolder, std::string productID,
                        std::function<void()> onClaim) {
    auto& root = kit.Fill("Streaks", parent);
    // The component is added before its view is filled in, so an OnEnable that comes this early
    // finds no claim yet; OfferClaim allows for that.
    auto& streaks = root.gameObject().AddComponent<Streaks>(inventory, settings);
    View& v = streaks._view;
    auto& page = kit.Column(root, {.name = "Page"});
    auto& toggle = kit.Row(page, {.name = "Toggle", .spacing = 0, .size = {-1.0f, 120.0f}});
    // The whole switch takes the press, as one button.
    kit.PictureOn(toggle, nullptr, engine::Color(0, 0, 0, 0)).SetRaycastTarget(true);
    v.toggle = &toggle.gameObject().AddComponent<engine::Button>();
    std::tie(v.textToday, v.imageToday) = Half(kit, toggle, "streaks_today");
    std::tie(v.textOverall, v.imageOverall) = Half(kit, toggle, "streaks_overall");
    v.viewToday = &ViewToday::Build(kit, page, inventory, settings, assetFolder);
    v.viewOverall = &ViewOverall::Build(kit, page, inventory, settings, assetFolder);

    // The claim sits over the views, which dim behind it while it is open.
    auto& layer = kit.Fill("ClaimLayer", root);
    // Besides dimming, the background takes the presses, so the switch and the views beneath
    // cannot be used while a claim is open.
    auto& background = kit.Fill("ClaimBackground", layer);
    kit.PictureOn(background, nullptr, engine::Color::Black().WithAlpha(0.6f))
        .SetRaycastTarget(true);
    v.claimBackground = &background.gameObject();
    auto& box = kit.Centre("ClaimBox", layer, {900.0f, 1000.0f});
    v.claim = &Claim::Build(kit, box, inventory, settings, std::move(productID));
    // The callback may be empty, so it is tested on every claim. ClaimEventHandler belongs to the
    // window, so initialising the inventory does not clear it.
    v.claim->ClaimEventHandler.Subscribe([claim = std::move(onClaim)] {
        if (claim)
            claim();
    });
    v.claimBackground->SetActive(false);
    // Must come after Claim::Build. That call initialises the inventory, and the first
    // initialisation clears both of its events, which would drop a listener added earlier.
    streaks._listeningClaim = inventory.ClaimToggledHandler.Subscribe(
        [&streaks](bool open) { streaks._view.claimBackground->SetActive(open); });

    v.toggle->onClick().Subscribe([&streaks] { streaks.ButtonPressedToggleView(); });
    streaks._listening = inventory.InventoryUpdatedEventHandler.Subscribe(
        [&streaks](const StreaksInventory::Items& items) { streaks.OnInventoryUpdated(items); });
    // Comes last because SetView uses the captions, the markers and both views without null
    // checks.
    streaks.SetView(true);
    return streaks;
}

Streaks::Streaks(StreaksInventory& inventory, const StreaksSettings& settings)
    : _inventory(inventory), _settings(settings) {}

// Both lambdas hold a reference to this component, so both tokens have to be given back before it
// goes.
void Streaks::OnDestroy() {
    _inventory.InventoryUpdatedEventHandler.Unsubscribe(_listening);
    _inventory.ClaimToggledHandler.Unsubscribe(_listeningClaim);
}

// Sets everything from the argument and not from the previous state, so calling it twice with the
// same value is harmless.
void Streaks::SetView(bool isViewToday) {
    _isViewToday = isViewToday;
    const engine::Color chosen = _settings.ColorViewButtonDefault;
    const engine::Color other = _settings.ColorViewButtonDark;
    _view.textToday->SetColor(isViewToday ? chosen : other);
    _view.textOverall->SetColor(isViewToday ? other : chosen);
    _view.imageToday->gameObject().SetActive(isViewToday);
    _view.imageOverall->gameObject().SetActive(!isViewToday);
    _view.viewToday->gameObject().SetActive(isViewToday);
    _view.viewOverall->gameObject().SetActive(!isViewToday);
}

// The items are not needed here, since the claim window listens for itself. A page hidden by
// itself or by a parent offers nothing now; OnEnable does it when the page is shown. Icon
// refreshes raise this event too, so it can come several times for one reply.
void Streaks::OnInventoryUpdated(const StreaksInventory::Items&) {
    if (gameObject().activeInHierarchy())
        OfferClaim();
}

void Streaks::OnEnable() {
    OfferClaim();
}

void Streaks::OfferClaim() {
    // An open window is left alone: Open would set its item again and cut a running claim
    // animation short.
    if (_view.claim == nullptr || _view.claim->IsOpen())
        return;
    // The product is set before opening, because Open tests the pending reward of the item chosen
    // for that product.
    if (_productSource)
        _view.claim->SetProductID(_productSource());
    _view.claim->Open();
}

}  // namespace kavo
