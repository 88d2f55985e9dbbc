// Replies of the back end, as hostile as they come, through the shared response handling.
// The account record must change only as a whole: either a reply reads and is applied, or
// the record stays exactly as it was.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/JsonRecordReader.h"
#include "engine/services/MemoryPrefs.h"
#include "platform/account/ProtectedPreferences.h"
#include "platform/account/UserAccountData.h"
#include "platform/rest/ConversionsAndPayoutsTransactionsData.h"
#include "platform/rest/IBalanceDataManager.h"
#include "platform/rest/IStreaksInventory.h"
#include "platform/rest/RESTAPIConnector.h"
#include "platform/rest/WebRequestDataResponseHandler.h"

namespace {

// Stands in for both receivers of the handler and tallies what reaches them, so the fuzz target
// can compare the totals with its own parse of the same body.
struct Counting final : kavo::IBalanceDataManager, kavo::IStreaksInventory {
    size_t transactions = 0;
    size_t items = 0;
    void UpdateCurrencies(std::string_view) override {}
    void UpdateCurrentTokenValue(const kavo::TokenValueData&) override {}
    void ResetNextTransactionRequestIndex() override {}
    void AddTransactionData(const kavo::TransactionData&) override { ++transactions; }
    void NeedNewConversionRates(bool) override {}
    void Initialize(engine::Component&) override {}
    void UpdateInventory(const std::vector<Item>& list) override { items += list.size(); }
};

// Members are built in declaration order, and later ones are constructed from earlier ones (prefs
// from store and keys, user from prefs), so keep the order.
struct World {
    engine::FakeClock clock;
    engine::Engine engine{clock};
    engine::MemoryPrefs store;
    engine::StorageKeys keys{"fuzz-key", "fuzz-iv"};
    kavo::ProtectedPreferences prefs{store, keys};
    kavo::UserAccountData user{prefs};
    Counting counting;
    kavo::WebRequestDataResponseHandler* handler = nullptr;
    kavo::RESTAPIConnector* api = nullptr;

    World() {
        engine::Log::SetConsoleEcho(false);
        // The scene object owns both components; handler and api are plain pointers into it, valid
        // as long as engine lives.
        engine::GameObject& root = engine.GetScene().CreateObject("Rest");
        handler = &root.AddComponent<kavo::WebRequestDataResponseHandler>();
        api = &root.AddComponent<kavo::RESTAPIConnector>();
        handler->SetUserData(&user);
        handler->SetRestAPI(api);
        handler->SetBalanceDataManager(&counting);
        handler->SetStreaksInventory(&counting);
        handler->SetClock(&clock);
    }
};

// The token balance that Reset puts in the record. Finding it again after a reply shows that the
// reply left the balance alone.
constexpr int64_t kSentinel = 424242;

void Reset(World& w) {
    w.user.SetUserData(kavo::UserData{5, "e", "a", 1.0, 2, "", "r", 0, 0, 1, kSentinel, 1});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built once and reused for every input, so whatever a handler changes carries over unless it
    // is put back: hence the Reset calls and the zeroed counters.
    static World w;
    const std::string_view body(reinterpret_cast<const char*>(data), size);

    Reset(w);
    kavo::UserData parsed;
    // The same reader the fuzz target trusts as reference decides the expected outcome: a body
    // that reads must show its own values, and one that does not must leave the sentinel and user
    // id 5.
    const bool reads = static_cast<bool>(engine::JsonRecordReader::Read(body, parsed));
    w.handler->OnGetUserDataSuccess(body);
    if (w.user.CurrentTokens() != (reads ? parsed.current_credit : kSentinel))
        std::abort();
    if (w.user.UserID() != (reads ? parsed.user_id : 5))
        std::abort();

    Reset(w);
    kavo::UserTokenData tokens;
    // An empty body counts as not read, whatever the reader would say, so the balance must stay at
    // the sentinel.
    const bool tokensRead = !body.empty() && engine::JsonRecordReader::Read(body, tokens);
    w.handler->OnAddTokenSucess(body);
    if (w.user.CurrentTokens() != (tokensRead ? tokens.current_credit : kSentinel))
        std::abort();

    Reset(w);
    // No result is compared for these three calls; they only have to get through any body without
    // crashing.
    w.handler->OnUpdateUserDefaultCurrencySuccess(body);
    w.handler->OnUserClaimsStreakSuccess(body);
    w.handler->OnGetCurrentTokenValue(body);

    w.counting.transactions = 0;
    kavo::ConversionsAndPayoutsTransactionsData page;
    const bool pageReads = !body.empty() && engine::JsonRecordReader::Read(body, page);
    w.handler->OnTransactionsListSuccess(body);
    // All or nothing: a page with three records must add exactly three transactions, and a page
    // that does not read must add none.
    if (w.counting.transactions != (pageReads ? page.records.size() : 0))
        std::abort();
    // Set back to true so that the next input starts from the same state, as the connector
    // outlives this call.
    w.api->CanRequestConversionAndPayoutList = true;

    w.counting.items = 0;
    w.handler->OnGetUserStreakSuccess(body);
    // A loose upper bound: each item needs at least one byte of the body, so more items than bytes
    // means some were made up or added twice.
    if (w.counting.items > size)
        std::abort();

    // The error paths get the same body, which need not look like an error reply.
    w.handler->HandleCommonRESTErrors(body);
    w.handler->OnConvertTokenFail(body);
    return 0;
}
