#pragma once

#include <optional>
#include <string>

#include "platform/economy/PotWatch.h"
#include "platform/facade/PanelTypes.h"
#include "platform/ui/PanelPlatformEvents.h"

namespace engine {
class ITermSource;
}

namespace kavo {

class PanelBalance;

// The balance panel's handler: its navigation, the requests made when it opens (a fresh
// rate and the next page of transactions), the list's refresh, the user's default currency
// sent when the panel is left by its back button, and the pot watch run once a frame.
class PanelBalancePlatformEvents final : public PanelPlatformEvents {
  public:
    static constexpr int32_t kTransactionsPage = 10;

    // The panel and the terms (for the countdown's units; may be null) must outlive it.
    PanelBalancePlatformEvents(PanelBalance& panel, const engine::ITermSource* terms)
        : _panel(panel), _terms(terms) {}

    void Initialize(PanelManager* panelManager, PopUpManager* popUpManager,
                    RESTAPIConnector* restAPI, UserAccountData* userData) override;
    void OnOpen();
    void ButtonPressedBack() override;
    // Sends the currency chosen on the panel when it differs from the account's.
    void SwitchUserDefaultCurrencyExport();
    void ButtonPressedMenu();
    void ButtonPressedStreaks();
    void ButtonPressedRefreshTransactions();
    void OnTransactionsListSuccess(std::string_view body);
    PotWatch* Watch() { return _potWatch ? &*_potWatch : nullptr; }

  protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

  private:
    void RequestNextPage();
    void MakeWatch();
    void LeaveTo(PanelTypes panel);

    PanelBalance& _panel;
    const engine::ITermSource* _terms;
    std::optional<PotWatch> _potWatch;
    const UserAccountData* _watchUser = nullptr;
    std::string _watchProduct;
};

}  // namespace kavo
