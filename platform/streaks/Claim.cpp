/*
 * Builds the claim window and runs it as a small state machine whose state is which buttons are
 * showing. Inventory updates pass through OnInventoryUpdated, which picks the item to show, and
 * SetItem, which puts the window back to its unclaimed look. Pressing the claim button raises
 * ClaimEventHandler and starts AnimateClaim, which hides that button, grows the fill and then
 * brings in the close button. Open and Close report through the inventory's ClaimToggledHandler,
 * so a listener such as Streaks can dim what lies behind.
 */
#include "platform/streaks/Claim.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "platform/streaks/StreaksLayout.h"
#include "platform/streaks/StreaksSettings.h"

namespace kavo {

Claim& Claim::Build(engine::UIBuilder& kit, engine::RectTransform& parent,
                    StreaksInventory& inventory, const StreaksSettings& settings,
                    std::string productID, bool keepOpenOnStart) {
    auto& window = kit.Card(parent, {.name = "Claim"});
    // The component sits on the card itself, so opening and closing the window means switching
    // this one game object on and off.
    auto& claim =
        window.gameObject().AddComponent<Claim>(inventory, settings, std::move(productID));
    View& v = claim._view;
    v.close = &kit.Button(window, {.name = "Close",
                                   .icon = "\xEE\x97\x8D",
                                   .kind = engine::ButtonKind::Plain,
                                   .size = {120.0f, 120.0f}});
    // The glyph shows a moment after the button, once the claim has settled.
    auto* glyph = v.close->gameObject().GetComponentInChildren<engine::Text>(true);
    // closeIcon gets hidden while the button stays up, so it must be a separate object. A text
    // found on the button's own object would take the whole button with it, hence the drawn circle
    // as a fallback.
    if (glyph != nullptr && &glyph->gameObject() != &v.close->gameObject()) {
        v.closeIcon = &glyph->gameObject();
    } else {
        auto& closeRect = *v.close->gameObject().GetComponent<engine::RectTransform>();
        v.closeIcon = &kit.PictureOn(kit.Centre("Icon", closeRect, {48, 48}),
                                     engine::ProceduralSprites::Circle(48), kit.theme().colors.text)
                           .gameObject();
    }
    // The icon and the fill keep their own widths, centred in the card.
    auto& appRow = kit.Row(
        window,
        {.name = "AppRow", .align = engine::TextAnchor::MiddleCenter, .expandChildren = false});
    v.app = &kit.Picture(appRow, {.name = "App", .size = {200.0f, 200.0f}, .preserveAspect = true});
    auto& markers = kit.Row(window, {.name = "Days", .align = engine::TextAnchor::MiddleCenter});
    auto& rewards = kit.Row(window, {.name = "Rewards", .align = engine::TextAnchor::MiddleCenter});
    // Markers and reward slots are built in the same order, so index i means the same day in days,
    // dayOutlines, rewards and _rewardSlots.
    for (size_t i = 0; i < 3; ++i) {
        v.dayOutlines[i] = &kit.Picture(markers, {.name = "Day" + std::to_string(i + 1),
                                                  .sprite = engine::ProceduralSprites::Ring(120, 6),
                                                  .color = kit.theme().colors.accent,
                                                  .size = {140.0f, 140.0f}});
        // The number is a child of its ring, so switching the ring's object off hides both.
        // SetDays therefore makes an unwanted ring transparent when the number must stay.
        v.days[i] = &kit.Value(v.dayOutlines[i]->rectTransform(), "",
                               {.name = "Number", .style = engine::Theme::TextStyle::Heading});
        // Each reward keeps its place under its day while its label is hidden.
        auto& slot = kit.Column(
            rewards,
            {.name = "Slot" + std::to_string(i + 1), .spacing = 0, .size = {140.0f, 60.0f}});
        claim._rewardSlots[i] = &slot.gameObject();
        v.rewards[i] = &kit.Value(slot, "",
                                  {.name = "Reward" + std::to_string(i + 1),
                                   .color = kit.theme().colors.accent,
                                   .size = {140.0f, 60.0f}});
    }
    auto& fillRow = kit.Row(
        window,
        {.name = "FillRow", .align = engine::TextAnchor::LowerCenter, .expandChildren = false});
    // The width of 60 is repeated in SetFillHeight, which sets both sizes at once. Change the two
    // together.
    v.fill = &kit.Picture(fillRow, {.name = "Fill",
                                    .sprite = engine::ProceduralSprites::RoundedRect(24),
                                    .size = {60.0f, 0.0f},
                                    .type = engine::Image::Type::Sliced});
    claim._fillLayout = v.fill->gameObject().GetComponent<engine::LayoutElement>();
    claim._glow = &kit.PictureOn(kit.Fill("Glow", v.fill->rectTransform()),
                                 engine::ProceduralSprites::Glow(64), settings.MaterialGlow)
                       .gameObject();
    v.comeBack = &kit.Label(window, "streaks_come_back", {.name = "ComeBack"});
    v.claim = &kit.Button(
        window,
        {.name = "ClaimButton", .term = "streaks_claim_btn", .kind = engine::ButtonKind::Main});
    v.claim->onClick().Subscribe([&claim] { claim.ClaimReward(); });
    v.close->onClick().Subscribe([&claim] { claim.Close(); });
    // The first of the views and the REST client to start initialises the inventory, which
    // resets its listeners: so before listening.
    inventory.Initialize(claim);
    // The token is kept because OnDestroy needs it to unsubscribe; the lambda refers to this
    // component.
    claim._listening = inventory.InventoryUpdatedEventHandler.Subscribe(
        [&claim](const StreaksInventory::Items& items) { claim.OnInventoryUpdated(items); });
    // Items that arrived before the subscription would otherwise go unseen until the next update,
    // so the current list is applied by hand.
    claim.OnInventoryUpdated(inventory.GetItems());
    // Hidden directly and not through Close, so no closing is announced for a window that was not
    // opened. The subscription stays, and updates keep reaching the hidden window.
    if (!keepOpenOnStart)
        window.gameObject().SetActive(false);
    return claim;
}

Claim::Claim(StreaksInventory& inventory, const StreaksSettings& settings, std::string productID)
    : _inventory(inventory),
      _settings(settings),
      _productID(std::move(productID)),
      _item(StreaksLayout::EmptyItem()) {}

// The inventory outlives the window, and without this its next update would call into a destroyed
// component.
void Claim::OnDestroy() {
    _inventory.InventoryUpdatedEventHandler.Unsubscribe(_listening);
}

bool Claim::IsOpen() const {
    return gameObject().activeSelf();
}

// The claim button doubles as the state flag: open with the button hidden means a claim was made
// and the window is not closed yet, even after the routine has finished.
void Claim::OnInventoryUpdated(const StreaksInventory::Items& items) {
    // An update while the claim animates keeps the animation's look until it is closed.
    const bool animating = IsOpen() && !_view.claim->gameObject().activeSelf();
    // The item is replaced even during an animation, so HasPendingReward and ShownItem are current
    // at once while the picture waits for the next SetItem.
    _item = StreaksLayout::ValidateClaimItem(items, _productID);
    if (!animating)
        SetItem(_item);
}

void Claim::SetProductID(std::string productID) {
    if (productID == _productID)
        return;
    _productID = std::move(productID);
    // Picks again from the items already held, so the new product shows without waiting for a
    // reply from the back end.
    OnInventoryUpdated(_inventory.GetItems());
}

void Claim::Open() {
    if (!_item.HasPendingReward)
        return;
    gameObject().SetActive(true);
    // The previous claim left its button hidden and its fill grown; setting the item again undoes
    // both.
    SetItem(_item);
    _inventory.ClaimToggledHandler.Invoke(true);
}

void Claim::Close() {
    // Closing during the wait for the icon must end the routine, or it would go on changing a
    // closed window.
    StopAllRoutines();
    gameObject().SetActive(false);
    _inventory.ClaimToggledHandler.Invoke(false);
}

void Claim::SetFillHeight(float height) {
    // Recorded even without a layout element, because AnimateClaim starts from this value and
    // FillHeight reports it.
    _fillHeight = height;
    if (_fillLayout != nullptr)
        _fillLayout->SetPreferredSize(60.0f, height);
}

void Claim::SetItem(const StreaksInventory::Item& item) {
    // A running AnimateClaim would keep growing the fill and bring up the close button over the
    // fresh item, so it is stopped before anything is reset.
    StopAllRoutines();
    _view.claim->gameObject().SetActive(true);
    _view.comeBack->gameObject().SetActive(false);
    _view.close->gameObject().SetActive(false);
    _view.app->SetSprite(item.Sprite);
    _view.fill->SetColor(_settings.AppColor(item.AppIndex));
    _glow->SetActive(false);
    // A streak past its first day starts with one day already filled. The claim adds another
    // kDayFill, so the fill runs from 0 to 200 on day one and from 200 to 400 later.
    SetFillHeight(item.Length <= 1 ? 0.0f : kDayFill);
    SetDays(item);
    SetRewards(item);
}

// For a Length of 5 the markers read 4, 5 and 6 with the middle one ringed. For a Length of 1 they
// read 1 and 2 with the first ringed, and the third marker goes together with its slot so the two
// rows stay aligned.
void Claim::SetDays(const StreaksInventory::Item& item) {
    const StreaksLayout::ClaimDays days = StreaksLayout::Days(item);
    for (size_t i = 0; i < 3; ++i) {
        _view.dayOutlines[i]->gameObject().SetActive(days.days[i].has_value());
        _rewardSlots[i]->SetActive(days.days[i].has_value());
        _view.days[i]->SetText(days.days[i] ? std::to_string(*days.days[i]) : "");
        // Only the day being claimed is ringed.
        _view.dayOutlines[i]->SetColor(static_cast<int>(i) == days.outlined
                                           ? _settings.AppColor(item.AppIndex)
                                           : engine::Color(0, 0, 0, 0));
    }
}

void Claim::SetRewards(const StreaksInventory::Item& item) {
    const StreaksLayout::ClaimRewards rewards = StreaksLayout::Rewards(item);
    // Remembered for AnimateClaim, which hides this label as the reward is taken. It indexes the
    // three labels, so it must stay within 0 to 2.
    _pendingLabel = rewards.pending;
    for (size_t i = 0; i < 3; ++i) {
        _view.rewards[i]->gameObject().SetActive(rewards.rewards[i].has_value());
        _view.rewards[i]->SetText(rewards.rewards[i] ? std::to_string(*rewards.rewards[i]) : "");
    }
}

void Claim::ClaimReward() {
    // One claim per opening: the button is gone until the window shows its item again.
    if (!_view.claim->gameObject().activeSelf())
        return;
    ClaimEventHandler.Invoke();
    StartRoutine(AnimateClaim());
}

engine::Routine Claim::AnimateClaim() {
    // Hidden before the first wait, so a second press is refused and inventory updates leave the
    // picture alone from here on.
    _view.claim->gameObject().SetActive(false);
    _glow->SetActive(true);
    _view.rewards[static_cast<size_t>(_pendingLabel)]->gameObject().SetActive(false);
    const float from = _fillHeight;
    double elapsed = 0.0;
    while (elapsed < kFillSeconds) {
        co_await engine::NextFrame();
        elapsed += Time().deltaTime;
        // The height is worked out from the start value and the elapsed time, not added up frame
        // by frame. Halfway, at 0.75 s, a fill that began at 200 stands at 300. The cap makes a
        // late last frame, say at 1.52 s, end on exactly 400.
        SetFillHeight(from + kDayFill * static_cast<float>(std::min(1.0, elapsed / kFillSeconds)));
    }
    _view.close->gameObject().SetActive(true);
    _view.comeBack->gameObject().SetActive(true);
    // The button can already be pressed while its icon is hidden. Close stops the routine in that
    // case, and the icon is switched on again at the end of the next full claim.
    _view.closeIcon->SetActive(false);
    co_await engine::WaitSeconds(kCloseIconDelay);
    _view.closeIcon->SetActive(true);
}

}  // namespace kavo
