/*
 * Stands in for nine collaborator interfaces at once, so that a test can see the order of calls
 * across all of them in a single list. The overrides append text to a shared list, and those that
 * receive structured data also copy it into a field for closer checks. Two public flags decide
 * what the query methods answer. A test sets the flags, drives the client, then compares the list;
 * clearing the list does not clear the copied data.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/rest/IAnalyticEvents.h"
#include "platform/rest/IBalanceDataManager.h"
#include "platform/rest/ICheatDetector.h"
#include "platform/rest/IFirebaseManager.h"
#include "platform/rest/IKAVOPlatformManager.h"
#include "platform/rest/IPanelManager.h"
#include "platform/rest/IPlatformEventResponseManager.h"
#include "platform/rest/IStreaksInventory.h"
#include "platform/rest/ISystemManager.h"

namespace kavo::testing {

// Every collaborator the REST client calls, in one object that writes each call down as
// "owner.Operation" or "owner.Operation:argument", in call order.
class RecordingCollaborators final : public ISystemManager,
                                     public IBalanceDataManager,
                                     public IStreaksInventory,
                                     public IPanelManager,
                                     public IPlatformEventResponseManager,
                                     public IFirebaseManager,
                                     public IKAVOPlatformManager,
                                     public ICheatDetector,
                                     public IAnalyticEvents {
  public:
    // The answers VersionCheck and HasAppProductName give. Both start as true, so a test that does
    // not care about them gets a positive answer.
    bool versionOK = true;
    bool hasProductName = true;

    // Tests compare these texts whole, so a changed owner name or argument form breaks them even
    // where the client behaves the same.
    std::vector<std::string> calls;
    std::vector<std::string> events;  // analytics only, kept apart
    // Grows over the life of the object: a page of ten followed by a page of nine leaves nineteen
    // entries. The streak items and the token value below are replaced by each update instead.
    std::vector<TransactionData> transactions;
    std::vector<Item> streakItems;
    TokenValueData tokenValue;

    // The calls whose text starts with `prefix`.
    std::vector<std::string> CallsStartingWith(std::string_view prefix) const {
        // The matches are copies, so they stay valid when a test clears the list afterwards.
        std::vector<std::string> found;
        for (const auto& c : calls) {
            // Searching backwards from position 0 can match at the very start and nowhere else,
            // which makes this a "starts with" test that does not scan the rest. "balance." finds
            // "balance.AddTransactionData"; an empty prefix finds everything.
            if (c.rfind(prefix, 0) == 0)
                found.push_back(c);
        }
        return found;
    }

    bool VersionCheck(bool forcePopUp) override {
        // Written down before the answer is given, so a check that returns false still shows in
        // the list.
        calls.push_back(std::string("system.VersionCheck:") + (forcePopUp ? "true" : "false"));
        return versionOK;
    }
    // Leaves no entry in the list: the method is const and the list is not mutable. A test can
    // steer this answer but cannot see that it was asked for.
    bool HasAppProductName() const override { return hasProductName; }
    void OnProductInfoSuccess(std::string_view d) override {
        Add("system.OnProductInfoSuccess", d);
    }
    void OnProductInfoFail(std::string_view d) override { Add("system.OnProductInfoFail", d); }
    void OnGetSystemStatusSuccess(std::string_view d) override {
        Add("system.OnGetSystemStatusSuccess", d);
    }
    void OnGetSystemStatusFail(std::string_view d) override {
        Add("system.OnGetSystemStatusFail", d);
    }
    void OnCrossPromoInfoSuccess(std::string_view d) override {
        Add("system.OnCrossPromoInfoSuccess", d);
    }
    void OnCrossPromoInfoFail(std::string_view d) override {
        Add("system.OnCrossPromoInfoFail", d);
    }

    void UpdateCurrencies(std::string_view d) override { Add("balance.UpdateCurrencies", d); }
    void UpdateCurrentTokenValue(const TokenValueData& v) override {
        // The value is kept here and the text carries no argument, so a test has to look at both
        // to check the call and its content.
        tokenValue = v;
        calls.push_back("balance.UpdateCurrentTokenValue");
    }
    void ResetNextTransactionRequestIndex() override {
        calls.push_back("balance.ResetNextTransactionRequestIndex");
    }
    void AddTransactionData(const TransactionData& t) override {
        // Stored in the order of arrival, so index 9 is the tenth record handed over.
        transactions.push_back(t);
        calls.push_back("balance.AddTransactionData");
    }
    void NeedNewConversionRates(bool needed) override {
        calls.push_back(std::string("balance.NeedNewConversionRates:") +
                        (needed ? "true" : "false"));
    }

    // The component is ignored; what counts is that this entry comes before the inventory update.
    void Initialize(engine::Component&) override { calls.push_back("streaks.Initialize"); }
    void UpdateInventory(const std::vector<Item>& items) override {
        streakItems = items;
        // Two items give "streaks.UpdateInventory:2". The items themselves are in the copy above.
        calls.push_back("streaks.UpdateInventory:" + std::to_string(items.size()));
    }

    void UpdateUIWithNewNumbers() override { calls.push_back("panels.UpdateUIWithNewNumbers"); }

    void OnGetUserDataSuccess() override { calls.push_back("events.OnGetUserDataSuccess"); }
    void OnGetUserDataFailure() override { calls.push_back("events.OnGetUserDataFailure"); }

    void ReAuthenticateUser(std::string_view username, std::string_view credential) override {
        calls.push_back("firebase.ReAuthenticateUser:" + std::string(username) + "|" +
                        std::string(credential));
    }
    void LogoutUser() override { calls.push_back("platform.LogoutUser"); }
    void OnCreditResult(bool succeeded) override {
        calls.push_back(std::string("cheat.OnCreditResult:") + (succeeded ? "true" : "false"));
    }
    void RecordFirebasePlatformEvent(std::string_view eventName) override {
        // Just the bare event name, without an owner. Tests that compare the whole call list
        // therefore need not mention analytics.
        events.emplace_back(eventName);
    }

  private:
    void Add(std::string_view what, std::string_view body) {
        // Both views are turned into strings because the text must outlive the call and a view
        // cannot be joined with + here. An empty body still leaves the colon, as in
        // "system.OnProductInfoFail:".
        calls.push_back(std::string(what) + ":" + std::string(body));
    }
};

}  // namespace kavo::testing
