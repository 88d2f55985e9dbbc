#pragma once

#include <string>
#include <string_view>

#include "engine/services/Result.h"
#include "platform/rest/REST.h"

namespace kavo {

// The paths of the back-end calls under the API base URL (the setting restDomain). Every path
// is appended to the base as it is; the base's path ends in "/v1".
//
// A base that is not https is refused, except plain http to a loopback host (the local
// development back end): requests carry a bearer token and money operations, and must not
// travel in the clear. A refused base is logged and leaves the base empty, so every URL is
// empty and no call can reach anything.
class RESTURL {
  public:
    // The local development back end, the default base.
    static constexpr std::string_view kDefaultDomain = "http://127.0.0.1:8787/v1";

    explicit RESTURL(std::string_view restDomain = kDefaultDomain);

    // Why `restDomain` cannot be a base, or success.
    static engine::Status ValidateDomain(std::string_view restDomain);
    // The accepted base, or "" when it was refused.
    const std::string& GetDomain() const { return _domain; }
    bool DomainAccepted() const { return !_domain.empty(); }

    // The base followed by the call's path; for GET_PROD_INFO, DELETE_ACCT, GET_EVENT_DATA and
    // GET_CROSS_PROMO_INFO the path prefix is followed by urlParamaters as given. The empty
    // text for the kinds without a path (and for every kind while the base is refused).
    std::string GetURL(REST restType, std::string_view urlParamaters = {}) const;
    // The path of a kind ("" when it has none); the four kinds above end with the prefix.
    static std::string_view GetPath(REST restType);
    // The delete-account confirmation picture, signed like a GET with an empty body.
    std::string GetAccountDeletionCaptchaURL() const;

  private:
    std::string _domain;
};

}  // namespace kavo
