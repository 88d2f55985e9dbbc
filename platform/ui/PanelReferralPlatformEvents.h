#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "platform/rest/SendFriendReferralBody.h"
#include "platform/ui/PanelPlatformEvents.h"

namespace kavo {

class KAVOPlatformManager;
class PanelReferral;

// The referral panel's handler: the claim of a friend's code. A malformed code and a code
// already sent during this run (in any letter case, whatever its answer was) are stopped here
// with their pop-ups and never reach the back end; a code is remembered before it is sent.
class PanelReferralPlatformEvents : public PanelPlatformEvents {
  public:
    using Reply = std::function<void(std::string_view)>;
    // Sends the claim; the REST connector's SendInFriendsReferralCode unless replaced.
    using Sender =
        std::function<void(const SendFriendReferralBody& body, Reply onSuccess, Reply onError)>;

    // The panel and the facade (null: the claim names no product) must outlive the handler.
    PanelReferralPlatformEvents(PanelReferral& panel, const KAVOPlatformManager* facade)
        : _panel(panel), _facade(facade) {}

    // Replaces how claims are sent (tests record them).
    void SetSender(Sender sender) { _sender = std::move(sender); }

    // The claim button: the friend's code as typed.
    void ButtonPressedClaim(std::string_view typed);

  protected:
    void Start() override;

  private:
    void OnClaimSent();
    void OnClaimFailed(std::string_view reply);

    PanelReferral& _panel;
    const KAVOPlatformManager* _facade;
    Sender _sender;
    // Lower-cased codes already sent during this run.
    std::set<std::string> _invalidCodeRequest;
};

}  // namespace kavo
