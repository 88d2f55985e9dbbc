/*
 * Drives the desktop composition from a back-end page to the text of a balance row, on a fake
 * device, transport and in-memory preferences. The helper class loads the settings, creates the
 * platform and runs its template on a scene object. The test then hands JSON straight to the wired
 * response handler and reads the outcome from the balance manager of the same scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/DesktopPlatform.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/services/Culture.h"
#include "engine/services/FakeDevicePlatform.h"
#include "engine/services/FakeHttpTransport.h"
#include "engine/services/MemoryPrefs.h"
#include "engine/ui/UIRoot.h"
#include "platform/core/DataHelper.h"
#include "platform/core/PlatformSettings.h"
#include "platform/economy/BalanceDataManager.h"
#include "platform/facade/KAVOPlatformHost.h"
#include "platform/facade/KAVOPlatformPrefab.h"
#include "platform/rest/WebRequestDataResponseHandler.h"
#include "tests/support/TempFolder.h"

namespace {

// One record of a transactions page, as the back end sends it.
std::string PageWithOneRecord(const std::string& created) {
    // The time goes into the JSON unescaped, so it must hold no quotes or backslashes.
    return R"({"count":1,"records":[{"payout_id":"p1","user_id":7,"product_id":1,)"
           R"("cash_amount":10,"cash_email":"a@b.co","iota_amount":0,"iota_address":"",)"
           R"("currency_type":1,"cash_opening_balance":12.5,"iota_opening_balance":3,"status":0,)"
           R"("iota_message_id":"m","message_url":"","created":")" +
           created +
           R"(","last_update":"","type":"payout","credit_conversion_id":"","credits":0,)"
           R"("credit_conversion_rate":0,"cash_value":0,"iota_value":0,"conversion_type":1}]})";
}

// The desktop platform on a device with one system locale, loaded as the game loads it.
class DesktopComposition {
  public:
    explicit DesktopComposition(const std::string& locale) {
        device_.locales = {locale};
        kavo::PlatformSettings::Sources sources;
        sources.defaultFile = kavo::PlatformSettings::DefaultFile(NUMBRAWL_ASSET_DIR);
        const std::string dataDir = folder_.Path();
        // Answers for one variable only, so other variables of the machine running the test are
        // not passed on. The returned pointer leads into the lambda's own copy of the string and
        // lasts as long as that copy.
        sources.environment = [dataDir](const char* name) -> const char* {
            return std::string(name) == "KAVO_DATA_DIR" ? dataDir.c_str() : nullptr;
        };
        // Failures throw because gtest's ASSERT macros cannot be used in a constructor.
        auto settings = kavo::PlatformSettings::Load(sources);
        if (!settings)
            throw std::runtime_error(settings.Error());
        settings_ = settings.Value();
        DesktopPlatform::Options options;
        options.dataFolder = folder_.Path();
        options.appVersion = "1.0.0";
        options.assetFolder = NUMBRAWL_ASSET_DIR;
        auto made = DesktopPlatform::Create(
            settings_, {engine_, ui_, transport_, prefs_, clock_, device_}, std::move(options));
        if (!made)
            throw std::runtime_error(made.Error());
        platform_ = std::move(made).Value();
        // Must run before the accessors below are used: it sets the platform up in the scene they
        // read.
        platform_->Template()(engine_.GetScene().CreateObject("Game"));
    }

    kavo::WebRequestDataResponseHandler* Handler() {
        return platform_->Host().Parts().responseHandler;
    }
    kavo::BalanceDataManager& Balance() {
        return kavo::BalanceDataManager::Instance(engine_.GetScene());
    }

  private:
    // The order matters: the engine is constructed with the clock, so the clock comes first. The
    // platform is last and thus destroyed first, while the services it was created with still
    // exist.
    testsupport::TempFolder folder_{"numbrawl-composition"};
    engine::UIRoot ui_;
    engine::FakeDevicePlatform device_;
    engine::FakeHttpTransport transport_;
    engine::MemoryPrefs prefs_;
    engine::SystemClock clock_;
    kavo::PlatformSettings settings_;
    engine::Engine engine_{clock_};
    std::unique_ptr<DesktopPlatform> platform_;
};

// The balance panel's transaction rows show the time a record was made: the handler that the
// desktop composition wires must format it, in the device's culture.
TEST(DesktopCompositionTest, TransactionTimesReadFromTheBackEndShowInTheDevicesCulture) {
    // The locale is fixed at construction, so each one gets a composition of its own.
    for (const std::string locale : {"en-US", "th-TH", "de-DE"}) {
        SCOPED_TRACE(locale);
        DesktopComposition app(locale);
        ASSERT_NE(app.Handler(), nullptr);
        app.Handler()->OnTransactionsListSuccess(PageWithOneRecord("2024-07-04T15:05:09.000Z"));
        // Guards the dereference of record 0 on the next line.
        ASSERT_EQ(app.Balance().getNumTransactions(), 1);
        const kavo::TransactionData& t = *app.Balance().getTransactionDataFor(0);
        ASSERT_FALSE(t.transactionTime.IsEmpty());
        EXPECT_FALSE(t.transactionTimeStr.empty());
        // The expected text is formatted from the stored time, so this checks the culture used,
        // not a fixed wording.
        EXPECT_EQ(t.transactionTimeStr, kavo::DataHelper::GetTransactionTimeString(
                                            t.transactionTime, engine::Culture(locale)));
    }
}

}  // namespace
