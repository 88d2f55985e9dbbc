/*
 * Checks HTTP requests, hands accepted ones to a transport and shows each outcome at a poll in a
 * later frame. Send builds one shared HttpTransfer, keeps it in the in-flight list and returns an
 * operation pointing at the same object, so flags set on one side are seen on the other. A refused
 * request takes the same path, but is finished from the start and never reaches the transport.
 * URLs are read either by libcurl's parser (CheckUrl) or by one that needs no library
 * (CheckUrlSyntax); both apply the same loopback rule to plain http.
 */
#include "engine/services/Http.h"

#include "engine/services/CurlLibrary.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace engine {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { CurlLibrary::Get()->url_cleanup(url); }
};
struct CurlTextDeleter {
    void operator()(char* text) const { CurlLibrary::Get()->free(text); }
};

// Copies one part of the URL out, or gives an empty string when libcurl returns none. libcurl
// allocates the text, so it has to go back through libcurl's own free. The library must already be
// loaded: CheckUrl tests that before it makes a CURLU.
std::string UrlPart(CURLU* url, CURLUPart part) {
    char* raw = nullptr;
    if (CurlLibrary::Get()->url_get(url, part, &raw, 0) != CURLUE_OK || !raw)
        return {};
    std::unique_ptr<char, CurlTextDeleter> text(raw);
    return text.get();
}

bool IsLoopbackHost(std::string host) {
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (host == "localhost" || host == "[::1]")
        return true;
    // 127.0.0.0/8, written as four decimal parts.
    if (host.rfind("127.", 0) != 0)
        return false;
    int parts = 0;
    size_t start = 0;
    // The bound is `<=` so that a trailing dot still yields a last, empty part: for "127.0.0.1."
    // start reaches 10, the size, and the empty part refuses the host.
    while (start <= host.size()) {
        size_t end = host.find('.', start);
        if (end == std::string::npos)
            end = host.size();
        std::string part = host.substr(start, end - start);
        // The length and digit tests must come before std::stoi, which throws on text without
        // digits and on values too large for int.
        if (part.empty() || part.size() > 3 ||
            part.find_first_not_of("0123456789") != std::string::npos || std::stoi(part) > 255) {
            return false;
        }
        ++parts;
        start = end + 1;
    }
    return parts == 4;
}

// Compares ranges by hand, so the answer does not depend on the C locale as std::isalnum's may.
bool IsTokenCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

std::string CheckUrl(const std::string& text) {
    // The URL is read by the parser that will send it, so the check and the transfer agree.
    const CurlLibrary* curl = CurlLibrary::Get();
    if (curl == nullptr)
        return CurlLibrary::LoadError();
    std::unique_ptr<CURLU, UrlDeleter> url(curl->url());
    if (!url)
        return "out of memory";
    // No flags are passed, so libcurl does not guess a missing scheme and refuses such text.
    if (text.empty() || curl->url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        return "\"" + text + "\" is not a valid URL";
    }
    std::string scheme = UrlPart(url.get(), CURLUPART_SCHEME);
    std::string host = UrlPart(url.get(), CURLUPART_HOST);
    if (scheme == "https")
        return {};
    if (scheme == "http") {
        if (IsLoopbackHost(host))
            return {};
        return "plain http is allowed only to loopback addresses; use https for " + host;
    }
    return "the URL scheme \"" + scheme + "\" is not http or https";
}

bool IsSchemeCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

// A host name's characters (bytes past ASCII are an international name's).
bool IsHostCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || std::isalnum(u) != 0 ||
           std::string_view("-._~%!$&'()*+,;=").find(c) != std::string_view::npos;
}

// An empty port passes, as in "h:" with nothing after the colon. At most five digits reach
// std::stoi, so it never sees more than 99999, which fits an int.
bool IsPort(std::string_view port) {
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    return port.empty() || std::stoi(std::string(port)) <= 65535;
}

}  // namespace

// Cuts the text from the left: scheme, authority, then host and port. With "HTTP" before the "://"
// and "u@localhost:81/p" after it, the scheme becomes "http", the authority "localhost:81", the
// host "localhost" and the port "81"; the result is empty because the host is loopback. Path,
// query and fragment get no check beyond the character loop.
std::string Http::CheckUrlSyntax(std::string_view text) {
    const std::string invalid = "\"" + std::string(text) + "\" is not a valid URL";
    if (text.empty())
        return invalid;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F)
            return invalid;
    }
    const size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos || schemeEnd == 0 ||
        std::isalpha(static_cast<unsigned char>(text.front())) == 0 ||
        !std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(schemeEnd),
                     IsSchemeCharacter)) {
        return invalid;
    }
    std::string scheme(text.substr(0, schemeEnd));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https") {
        return "the URL scheme \"" + scheme + "\" is not http or https";
    }
    const std::string_view rest = text.substr(schemeEnd + 3);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // The last '@' ends the user information, so "a@b@h" leaves "h" as the host; the loopback rule
    // must see the real host, not a user name.
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host = authority;
    std::string_view port;
    // Brackets are handled first because an IPv6 address has colons of its own, which the other
    // branch would take for the start of a port.
    if (!host.empty() && host.front() == '[') {
        const size_t close = host.find(']');
        if (close == std::string_view::npos || close == 1)
            return invalid;
        const std::string_view address = host.substr(1, close - 1);
        if (address.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos)
            return invalid;
        const std::string_view after = host.substr(close + 1);
        if (!after.empty() && after.front() != ':')
            return invalid;
        port = after.empty() ? after : after.substr(1);
        // The brackets stay on, since IsLoopbackHost compares with "[::1]".
        host = host.substr(0, close + 1);
    } else {
        // Splitting at the first colon leaves any further one in the port: "h:80:90" gives the
        // port "80:90", which IsPort refuses.
        const size_t colon = host.find(':');
        if (colon != std::string_view::npos) {
            port = host.substr(colon + 1);
            host = host.substr(0, colon);
        }
        if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostCharacter))
            return invalid;
    }
    if (!IsPort(port))
        return invalid;
    if (scheme == "https")
        return {};
    if (IsLoopbackHost(std::string(host)))
        return {};
    return "plain http is allowed only to loopback addresses; use https for " + std::string(host);
}

std::string_view HttpMethodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get:
            return "GET";
        case HttpMethod::Post:
            return "POST";
        case HttpMethod::Put:
            return "PUT";
        case HttpMethod::Delete:
            return "DELETE";
    }
    return "GET";
}

std::string Http::CheckRequest(const HttpRequest& request) {
    if (std::string url = CheckUrl(request.url); !url.empty())
        return url;
    return CheckHeadersAndMethod(request);
}

std::string Http::CheckHeadersAndMethod(const HttpRequest& request) {
    for (const auto& [name, value] : request.headers) {
        if (name.empty() || !std::all_of(name.begin(), name.end(), IsTokenCharacter)) {
            return "the header name \"" + name + "\" is not valid";
        }
        // The explicit length 3 keeps the NUL in the search set; built from the literal alone, the
        // view would stop before it.
        if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
            return "the value of header " + name + " contains a line break or NUL";
        }
    }
    if (request.method == HttpMethod::Get && !request.body.empty()) {
        return "a GET request carries no body";
    }
    return {};
}

Http::Http(Engine& engine, HttpTransport& transport, HttpSettings settings)
    : engine_(engine), transport_(transport), settings_(settings) {
    stageToken_ = engine_.AddStageHandler(FrameStage::PollNetwork, [this] { Poll(); });
}

Http::~Http() {
    // The handler captured `this`, so it must not stay registered once the object is gone.
    engine_.RemoveStageHandler(FrameStage::PollNetwork, stageToken_);
    for (const auto& transfer : inFlight_) {
        if (!transfer->finished)
            transport_.Cancel(*transfer);
        // Set on finished transfers too: an outcome not yet published stays hidden, and a later
        // Abort on the operation returns early instead of calling into this object.
        transfer->aborted = true;
        transfer->owner = nullptr;
    }
}

HttpOperation Http::Send(HttpRequest request) {
    auto transfer = std::make_shared<HttpTransfer>();
    transfer->request = std::move(request);
    transfer->limits = settings_;
    transfer->sentFrame = engine_.Time().frameCount;
    transfer->owner = this;
    // libcurl may not be loaded yet: the URL is read by our own parser here, and the libcurl
    // transport reads it again with libcurl's before the transfer starts.
    std::string refusal = CheckUrlSyntax(transfer->request.url);
    if (refusal.empty())
        refusal = CheckHeadersAndMethod(transfer->request);
    if (!refusal.empty()) {
        // Shown at a later poll like any outcome, so callers see one behaviour.
        transfer->result = HttpResult::Refused("request refused: " + refusal);
        transfer->finished = true;
    } else {
        transport_.Start(transfer);
    }
    inFlight_.push_back(transfer);
    return HttpOperation(std::move(transfer));
}

// Publishes outcomes by frame number. A request refused in frame 10 is finished at once, but a
// poll still in frame 10 keeps it (10 <= 10) and the poll in frame 11 publishes it. The list then
// drops its pointer, and the operation's own keeps the result alive.
void Http::Poll() {
    if (inFlight_.empty())
        return;
    transport_.Poll();
    uint64_t frame = engine_.Time().frameCount;
    std::erase_if(inFlight_, [frame](const std::shared_ptr<HttpTransfer>& transfer) {
        if (transfer->aborted)
            return true;
        if (!transfer->finished || frame <= transfer->sentFrame)
            return false;
        transfer->published = true;
        transfer->owner = nullptr;
        return true;
    });
}

// Reached from HttpOperation::Abort, whose shared pointer keeps `transfer` alive after the list
// lets go of it. The `finished` test also keeps refused transfers, which were never started, away
// from the transport.
void Http::Cancel(HttpTransfer& transfer) {
    if (!transfer.finished)
        transport_.Cancel(transfer);
    transfer.owner = nullptr;
    std::erase_if(inFlight_, [&](const auto& t) { return t.get() == &transfer; });
}

}  // namespace engine
