/*
 * Checks the API base URL once, at construction, and then builds request URLs by joining it, a
 * path chosen by the REST kind and, for some kinds, a parameter. The base URL is stored only if
 * ValidateDomain accepts it, which means https, or plain http to the local machine. Where there is
 * no base URL or the kind has no path, the result is an empty string, so callers must treat that
 * as no URL.
 */
#include "platform/rest/RESTURL.h"

#include <cctype>

#include "engine/core/Log.h"

namespace kavo {

namespace {

// Compares ASCII letters without regard to case, as URL schemes and host names require. The casts
// matter because std::tolower is undefined for negative char values.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// A dotted-quad IPv4 address in 127.0.0.0/8, written plainly (no leading zeros).
bool IsLoopbackIPv4(std::string_view host) {
    int parts = 0;
    int first = -1;
    size_t i = 0;
    // The <= lets an empty last part be seen: in "127.0.0.1." the round after the final dot finds
    // an empty part and the host is refused. An empty host fails the same way.
    while (i <= host.size()) {
        size_t end = host.find('.', i);
        if (end == std::string_view::npos)
            end = host.size();
        std::string_view part = host.substr(i, end - i);
        // At most three digits also keeps value at 999 or less, so the sum below cannot overflow.
        if (part.empty() || part.size() > 3 || (part.size() > 1 && part[0] == '0'))
            return false;
        int value = 0;
        for (char c : part) {
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + (c - '0');
        }
        if (value > 255)
            return false;
        if (parts == 0)
            first = value;
        ++parts;
        i = end + 1;
        if (end == host.size())
            break;
    }
    return parts == 4 && first == 127;
}

// The IPv6 form is compared with its brackets, which ValidateDomain leaves on the host.
bool IsLoopbackHost(std::string_view host) {
    return EqualsNoCase(host, "localhost") || host == "[::1]" || IsLoopbackIPv4(host);
}

}  // namespace

engine::Status RESTURL::ValidateDomain(std::string_view restDomain) {
    for (char c : restDomain) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) {
            return engine::Failure{"the API base URL contains white space or control characters"};
        }
    }
    size_t schemeEnd = restDomain.find("://");
    if (schemeEnd == std::string_view::npos) {
        return engine::Failure{"the API base URL has no scheme (https://...)"};
    }
    std::string_view scheme = restDomain.substr(0, schemeEnd);
    std::string_view rest = restDomain.substr(schemeEnd + 3);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // GetURL appends the path straight after this text, so with a query or fragment present the
    // path would become part of that.
    if (rest.find_first_of("?#") != std::string_view::npos) {
        return engine::Failure{"the API base URL may not carry a query or a fragment"};
    }
    if (authority.find('@') != std::string_view::npos) {
        return engine::Failure{"the API base URL may not carry user information"};
    }
    std::string_view host = authority;
    // An IPv6 address has colons of its own, so its end is found by the bracket; cutting at the
    // first colon would leave "[" of "[::1]:8080". After the bracket only a port may follow.
    if (!host.empty() && host.front() == '[') {
        size_t close = host.find(']');
        if (close == std::string_view::npos)
            return engine::Failure{"the API base URL's host does not parse"};
        std::string_view after = host.substr(close + 1);
        if (!after.empty() && after.front() != ':') {
            return engine::Failure{"the API base URL's host does not parse"};
        }
        host = host.substr(0, close + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    if (host.empty())
        return engine::Failure{"the API base URL has no host"};
    if (EqualsNoCase(scheme, "https"))
        return {};
    if (EqualsNoCase(scheme, "http")) {
        if (IsLoopbackHost(host))
            return {};
        return engine::Failure{
            "the API base URL must be https; plain http is accepted only for a loopback host"};
    }
    return engine::Failure{"the API base URL must be https"};
}

RESTURL::RESTURL(std::string_view restDomain) {
    engine::Status status = ValidateDomain(restDomain);
    if (status) {
        _domain = std::string(restDomain);
    } else {
        // The log gets the reason only, not the refused text.
        engine::Log::Error("RESTURL: API base URL refused: " + status.Error());
    }
}

// A path ending in "/" expects a parameter, and its kind must also be listed in GetURL's switch,
// or the parameter is dropped. Several kinds may share a path.
std::string_view RESTURL::GetPath(REST restType) {
    switch (restType) {
        case REST::GET_USER_DATA:
            return "/user/me";
        case REST::USER_LOGIN:
            return "/user/login";
        case REST::GET_PROD_INFO:
            return "/product/";
        case REST::ADD_KAVO_TOKENS:
            return "/credit";
        case REST::GET_TOKEN_VALUE:
            return "/credit/value/all";
        case REST::CONVERT_TOKENS_IOTA:
        case REST::CONVERT_TOKENS_USD:
            return "/credit/convert";
        case REST::UPDATE_IOTA_ADDRESS:
        case REST::UPDATE_CASH_EMAIL:
        case REST::UPDATE_DEFAULT_CURRENCY:
        case REST::UPDATE_POLICY_VERSION:
            return "/user/me";
        case REST::CASH_PAYOUT:
        case REST::IOTA_PAYOUT:
            return "/payout";
        case REST::GET_TRANSACTIONS_LIST:
            return "/user/me/conversionsandpayouts";
        case REST::SEND_FRIENDS_REFERRAL:
            return "/user/referral";
        case REST::DELETE_ACCT:
            return "/user/account/";
        case REST::GET_SYSTEM_STATUS:
            return "/system";
        case REST::GET_EVENT_AMOUNTS:
            return "/info/events";
        case REST::SPEND_KAVO_TOKENS:
            return "/credit/spend";
        case REST::GET_EVENT_DATA:
            return "/event/";
        case REST::GET_USER_STREAKS:
            return "/user/me/streak";
        case REST::CLAIM_STREAK_TOKENS:
            return "/user/me/streak/claim";
        case REST::GET_CURRENCIES_INFO:
            return "/info/currencies";
        case REST::GET_CROSS_PROMO_INFO:
            return "/product/cross-promo/";
        case REST::RECORD_CHEATER:
            return "/user/me/cheat";
        case REST::GET_USER_NONCE:
            return "/user/me/nonce";
        case REST::GET_DEVICE_INTEGRITY:
            return "/user/me/integrity";
        case REST::NONE:
        case REST::GET_IOTA_INFO:
            return "";
    }
    // Reached only by a number cast to REST that matches no member.
    return "";
}

// For example, GET_PROD_INFO with "abc" ends in "/product/abc". For kinds not listed below the
// parameter is ignored. It is appended unencoded, so encoding is the caller's task, as
// DeleteAccountRequest does.
std::string RESTURL::GetURL(REST restType, std::string_view urlParamaters) const {
    std::string_view path = GetPath(restType);
    if (path.empty() || _domain.empty())
        return {};
    std::string url;
    url.reserve(_domain.size() + path.size() + urlParamaters.size());
    url.append(_domain).append(path);
    switch (restType) {
        case REST::GET_PROD_INFO:
        case REST::DELETE_ACCT:
        case REST::GET_EVENT_DATA:
        case REST::GET_CROSS_PROMO_INFO:
            url.append(urlParamaters);
            break;
        default:
            break;
    }
    return url;
}

// This address has no REST kind, so its path stands here and not in GetPath.
std::string RESTURL::GetAccountDeletionCaptchaURL() const {
    if (_domain.empty())
        return {};
    return _domain + "/user/accountDeletionCaptcha";
}

}  // namespace kavo
