/*
 * Runs the balance panel's side effects: it wires the navigation buttons, requests a rate and
 * transactions on opening, and drives a pot watch from the frame update. The watch is built from
 * the links the panel holds and reports back through callbacks into the panel, so it is rebuilt
 * when those links no longer match. Transaction pages are requested through one path, shared by
 * opening and by the refresh button. Leaving by back also sends the chosen currency, while the
 * menu and streaks exits only switch panels.
 */
#include "platform/ui/balance/PanelBalancePlatformEvents.h"

#include "platform/account/UserAccountData.h"
#include "platform/economy/BalanceDataManager.h"
#include "platform/rest/RESTAPIConnector.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/balance/ButtonRefresh.h"
#include "platform/ui/balance/PanelBalance.h"

namespace kavo {

void PanelBalancePlatformEvents::Initialize(PanelManager* panelManager, PopUpManager* popUpManager,
                                            RESTAPIConnector* restAPI, UserAccountData* userData) {
    PanelPlatformEvents::Initialize(panelManager, popUpManager, restAPI, userData);
    MakeWatch();
}

// Replaces any existing watch: emplace destroys the old one with whatever state it held. The
// callbacks keep a raw pointer to the panel, which therefore has to outlive the watch.
void PanelBalancePlatformEvents::MakeWatch() {
    PanelBalance* panel = &_panel;
    // The account pointer and product name used here are remembered, so that later checks can tell
    // when the watch is out of date.
    _watchUser = _panel.UserData();
    _watchProduct = _panel.ProductName();
    PotWatch::Links links;
    links.balance = _panel.Balance();
    links.userData = _panel.UserData();
    links.restAPI = _panel.RestAPI();
    links.productName = _panel.ProductName();
    links.terms = _terms;
    links.setPotText = [panel](const std::string& term, const std::string& placeholder,
                               const std::string& value) {
        panel->UpdateTimeText(term, placeholder, value);
    };
    links.updateNumbers = [panel] { panel->UpdateNumbers(); };
    links.updateTransactions = [panel] { panel->UpdateTransactions(); };
    _potWatch.emplace(std::move(links));
}

void PanelBalancePlatformEvents::Start() {
    const PanelBalance::View& v = _panel.GetView();
    if (v.back != nullptr)
        _panel.Bind(*v.back, [this] { ButtonPressedBack(); });
    if (v.menu != nullptr)
        _panel.Bind(*v.menu, [this] { ButtonPressedMenu(); });
    if (v.streaks != nullptr)
        _panel.Bind(*v.streaks, [this] { ButtonPressedStreaks(); });
    if (v.refresh != nullptr)
        _panel.Bind(v.refresh->GetButton(), [this] { ButtonPressedRefreshTransactions(); });
}

void PanelBalancePlatformEvents::OnEnable() {
    // The product name may become known only after the watch was first built, so it is compared
    // here along with the account.
    if (!_potWatch || _watchUser != _panel.UserData() || _watchProduct != _panel.ProductName())
        MakeWatch();
    OnOpen();
}

void PanelBalancePlatformEvents::OnOpen() {
    RESTAPIConnector* api = _panel.RestAPI();
    if (api != nullptr && _panel.UserData() != nullptr) {
        api->GetCurrentTokenValue(false);
        RequestNextPage();
    }
    if (_potWatch)
        _potWatch->RefreshCountdown();
}

// Asks for kTransactionsPage entries from the index the balance data gives, or from 0 without
// balance data. The answer's body is ignored here; the callback only has the panel redraw its
// list.
void PanelBalancePlatformEvents::RequestNextPage() {
    RESTAPIConnector* api = _panel.RestAPI();
    const BalanceDataManager* balance = _panel.Balance();
    if (api == nullptr)
        return;
    PanelBalance* panel = &_panel;
    api->GetListOfTransactions(kTransactionsPage,
                               balance != nullptr ? balance->NextTransactionRequestStartIndex() : 0,
                               [panel](std::string_view) { panel->UpdateTransactions(); });
}

void PanelBalancePlatformEvents::Update() {
    // The account can be swapped while the panel is open, so it is checked before the watch runs
    // on this frame.
    if (!_potWatch || _watchUser != _panel.UserData())
        MakeWatch();
    if (_potWatch)
        _potWatch->Update(Time().deltaTime);
}

void PanelBalancePlatformEvents::ButtonPressedBack() {
    SwitchUserDefaultCurrencyExport();
    if (_panelManager != nullptr)
        _panelManager->ClosePanel(PanelTypes::Balance, TransitionTypes::Right);
}

void PanelBalancePlatformEvents::SwitchUserDefaultCurrencyExport() {
    const UserAccountData* user = _panel.UserData();
    const BalanceDataManager* balance = _panel.Balance();
    RESTAPIConnector* api = _panel.RestAPI();
    if (user == nullptr || balance == nullptr || api == nullptr)
        return;
    const CurrencyType chosen = balance->CurrrentSelectedCurrency();
    // Nothing is sent when the choice is unchanged or NONE. With an account on USD and IOTA
    // chosen, the body carries "iota".
    if (chosen == user->UserCurrencyType() || chosen == CurrencyType::NONE)
        return;
    UpdateUserDefaultCurrencyBody body;
    body.default_currency = chosen == CurrencyType::IOTA ? "iota" : "usd";
    api->UpdateUserDefaultCurrency(body);
}

void PanelBalancePlatformEvents::LeaveTo(PanelTypes panel) {
    if (_panelManager == nullptr)
        return;
    _panelManager->ClosePanel(PanelTypes::Balance, TransitionTypes::Left);
    _panelManager->OpenPanel(panel, TransitionTypes::Left);
}

void PanelBalancePlatformEvents::ButtonPressedMenu() {
    LeaveTo(PanelTypes::MainMenu);
}

void PanelBalancePlatformEvents::ButtonPressedStreaks() {
    LeaveTo(PanelTypes::Streaks);
}

void PanelBalancePlatformEvents::ButtonPressedRefreshTransactions() {
    const PanelBalance::View& v = _panel.GetView();
    // A press while the button still spins is dropped, so repeated taps don't request the same
    // page again.
    if (v.refresh != nullptr && v.refresh->Spinning())
        return;
    RequestNextPage();
    if (v.refresh != nullptr)
        v.refresh->Spin();
}

void PanelBalancePlatformEvents::OnTransactionsListSuccess(std::string_view) {
    _panel.UpdateTransactions();
}

}  // namespace kavo
