#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/services/Culture.h"
#include "platform/account/CurrencyType.h"
#include "platform/economy/ConvertNowModel.h"
#include "platform/economy/UITransactionType.h"
#include "platform/economy/WithdrawModel.h"
#include "platform/ui/IBalanceRefresh.h"
#include "platform/ui/Panel.h"

namespace engine {
class Button;
class ScrollList;
class Text;
}  // namespace engine

namespace kavo {

class BalanceDataManager;
class IUIAnalytics;
class ButtonRefresh;
class ContentConvertNow;
class ContentWithdrawIOTA;
class ContentWithdrawUSD;
class LayerConfirmWithdraw;
class LayerConfirmedConvertNow;
class LayerConfirmedWithdrawIOTA;
class LayerConfirmedWithdrawUSD;
class PanelKit;
class RESTAPIConnector;
class SlideVertical;
class UserAccountData;

// The balance panel: tokens, the IOTA and cash balances in gold, the currency switch, the
// pot's countdown (or the automatic-conversion notice), the user's conversions and payouts
// in a list whose cost is its visible rows, and the slide-up drawer that converts or
// withdraws. Amounts are always formatted by the culture of the current language.
//
// The links are borrowed and must outlive the panel; each may be null.
class PanelBalance final : public Panel, public IBalanceRefresh {
  public:
    enum class ContentType { Convert = 0, Withdraw = 1 };

    struct Links {
        UserAccountData* userData = nullptr;
        RESTAPIConnector* restAPI = nullptr;
        BalanceDataManager* balance = nullptr;
        // The app's product name, read when it is needed: the facade learns it after the
        // screens are built.
        std::function<std::string()> productName;
        std::function<void(const std::string& url)> openUrl;
        // Shows the device-time pop-up (at most once a run); unset: nothing.
        std::function<void()> showDeviceTimeError;
        // The language shown now ("de-DE"); English when unset.
        std::function<std::string()> languageCode;
    };

    // The handles the panel, its handler and the test loop share.
    struct View {
        engine::Button* back = nullptr;
        engine::Button* menu = nullptr;
        engine::Button* streaks = nullptr;
        engine::Text* tokensCaption = nullptr;
        engine::Text* tokens = nullptr;
        engine::Text* balanceIOTA = nullptr;
        engine::Text* balanceCash = nullptr;
        engine::Text* potTime = nullptr;
        engine::Button* iota = nullptr;
        engine::Button* usd = nullptr;
        engine::Button* convertNow = nullptr;
        engine::Button* withdraw = nullptr;
        engine::Button* questionIOTA = nullptr;
        engine::ScrollList* transactions = nullptr;
        engine::Text* noTransactions = nullptr;
        ButtonRefresh* refresh = nullptr;
        SlideVertical* drawer = nullptr;
        engine::Button* drawerClose = nullptr;
        engine::Text* titleConvert = nullptr;
        engine::Text* titleWithdraw = nullptr;
        engine::GameObject* goConvert = nullptr;
        engine::GameObject* goWithdraw = nullptr;
        ContentConvertNow* convert = nullptr;
        ContentWithdrawIOTA* withdrawIOTA = nullptr;
        ContentWithdrawUSD* withdrawUSD = nullptr;
        LayerConfirmedConvertNow* receiptConvert = nullptr;
        LayerConfirmedWithdrawIOTA* receiptIOTA = nullptr;
        LayerConfirmedWithdrawUSD* receiptUSD = nullptr;
        LayerConfirmWithdraw* confirmWithdraw = nullptr;
    };

    explicit PanelBalance(Links links) : _links(std::move(links)) {}
    PanelTypes PanelType() const override { return PanelTypes::Balance; }
    static PanelBalance& Build(PanelKit& k, Links links);
    const View& GetView() const { return _view; }

    void Initialize(PanelManager* panelManager, const UISettings* settings,
                    PopUpManager* popUpManager) override;
    void Close(TransitionTypes type) override;

    void SetCurrencyType(CurrencyType currency);
    CurrencyType GetCurrencyType() const { return _currencyType; }
    void SetContentType(ContentType type);
    void UpdateNumbers();
    void UpdateTransactions();
    void UpdateNumbersAndTransactions() override;
    // The pot label: its term, with one placeholder of its text replaced.
    void UpdateTimeText(const std::string& term, const std::string& replaceStr,
                        const std::string& replaceToStr);
    void ButtonPressedConvertNow();
    void ButtonPressedWithdraw();
    void ButtonPressedEnableIOTA();
    void ButtonPressedEnableUSD();
    void ButtonPressedTransactionItem(int transactionIndex, UITransactionType kind);
    // The IOTA withdrawal's help: the panel steps aside and keeps its drawer as it is.
    void ButtonPressedQuestion();
    void SetIsProgressBarActive(bool active) { SetIsWaiting(active); }
    void OpenUrl(const std::string& url) const;
    // Where the panel's analytics go; null: nowhere.
    IUIAnalytics* Analytics() const;

    // Leaving for the IOTA help keeps the drawer as it was.
    bool KeepSlidesOpen = false;

    UserAccountData* UserData() const { return _links.userData; }
    // Shows another account (the pictures' sample one); the contents follow.
    void UseAccount(UserAccountData* userData);
    BalanceDataManager* Balance() const { return _links.balance; }
    RESTAPIConnector* RestAPI() const { return _links.restAPI; }
    PopUpManager* PopUps() const { return _popUpManager; }
    const Links& GetLinks() const { return _links; }
    std::string ProductName() const { return _links.productName ? _links.productName() : ""; }
    // The culture of the language shown now.
    const engine::Culture& GetCulture();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ShowToggle(engine::Button* button, bool selected);
    // The contents take fresh models when the account or the product name changed.
    void Relink();

    Links _links;
    View _view;
    CurrencyType _currencyType = CurrencyType::IOTA;
    ContentType _contentType = ContentType::Convert;
    int32_t _showingTransactionsForUserID = -1;
    ConvertNowModel::Links _convertLinks;
    WithdrawModel::Links _withdrawLinks;
    std::optional<engine::Culture> _culture;
    engine::Color _selectedText;
    engine::Color _unselectedText;
    std::string _cultureCode;
};

}  // namespace kavo
