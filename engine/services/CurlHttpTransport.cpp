#include "engine/services/CurlHttpTransport.h"

#include <dlfcn.h>
#include <openssl/ssl.h>

#include <cstdio>
#include <stdexcept>

#include "engine/services/CryptoLibrary.h"
#include "engine/services/CurlLibrary.h"
#include "engine/services/Http.h"

namespace engine {

namespace {

// Handles exist only once the library is loaded.
struct EasyDeleter {
    void operator()(CURL* easy) const { CurlLibrary::Get()->easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { CurlLibrary::Get()->slist_free_all(list); }
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
// Certificates exist only once libcrypto is loaded.
struct X509Deleter {
    void operator()(X509* certificate) const { CryptoLibrary::Get()->x509_free(certificate); }
};

// Adds the PEM certificates of `path` to the trust store; how many were added (none when
// libcrypto cannot be loaded).
int AddCertificates(X509_STORE* store, const std::string& path) {
    const CryptoLibrary* crypto = CryptoLibrary::Get();
    if (crypto == nullptr)
        return 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return 0;
    int added = 0;
    while (true) {
        std::unique_ptr<X509, X509Deleter> certificate(
            crypto->pem_read_x509(file.get(), nullptr, nullptr, nullptr));
        if (!certificate)
            break;
        // OpenSSL takes a certificate the store holds already (the same CA twice) as added.
        if (store != nullptr && crypto->x509_store_add_cert(store, certificate.get()) != 1)
            break;
        ++added;
    }
    // The read that ended the loop left its "no start line" on the thread's error queue,
    // where libcurl would take it for the transfer's own error.
    crypto->err_clear_error();
    return added;
}

// The TLS context's trust store. libssl is not linked: the program's start would pay for
// loading it, and only libcurl (loaded later, with libssl beside it) uses TLS. By the time
// libcurl calls its TLS set-up hook, the libssl it uses is loaded; null when it is not.
X509_STORE* TrustStore(SSL_CTX* context) {
    using GetCertStore = X509_STORE* (*)(const SSL_CTX*);
    static const GetCertStore getCertStore = [] {
        void* ssl = dlopen("libssl.so.3", RTLD_NOW | RTLD_NOLOAD);
        return ssl != nullptr ? reinterpret_cast<GetCertStore>(dlsym(ssl, "SSL_CTX_get_cert_store"))
                              : nullptr;
    }();
    return getCertStore != nullptr ? getCertStore(context) : nullptr;
}

// libcurl's TLS set-up hook: the extra authorities join the store that verifies the peer.
CURLcode AddExtraAuthorities(CURL*, void* sslContext, void* path) {
    X509_STORE* store = TrustStore(static_cast<SSL_CTX*>(sslContext));
    if (store == nullptr)
        return CURLE_SSL_CACERT_BADFILE;
    return AddCertificates(store, *static_cast<const std::string*>(path)) > 0
               ? CURLE_OK
               : CURLE_SSL_CACERT_BADFILE;
}

std::string Trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos)
        return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

}  // namespace

struct CurlHttpTransport::Running {
    std::shared_ptr<HttpTransfer> transfer;
    std::unique_ptr<CURL, EasyDeleter> easy;
    std::unique_ptr<curl_slist, ListDeleter> headers;
    HttpHeaders responseHeaders;
    std::string reason;
    std::string body;
    bool bodyTooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto* a = static_cast<Running*>(self);
        size_t n = size * count;
        if (a->body.size() + n > a->transfer->limits.maxBodyBytes) {
            a->bodyTooLarge = true;
            return 0;  // ends the transfer with CURLE_WRITE_ERROR
        }
        a->body.append(data, n);
        return n;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto* a = static_cast<Running*>(self);
        std::string_view line(data, size * count);
        if (line.rfind("HTTP/", 0) == 0) {
            // A new status line: an interim response (100 Continue) came before, so start over.
            a->responseHeaders.Clear();
            size_t code = line.find(' ');
            size_t reason = code == std::string_view::npos ? code : line.find(' ', code + 1);
            a->reason =
                reason == std::string_view::npos ? std::string() : Trim(line.substr(reason + 1));
            return line.size();
        }
        size_t colon = line.find(':');
        if (colon != std::string_view::npos && colon > 0) {
            a->responseHeaders.Add(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        }
        return line.size();
    }
};

void CurlHttpTransport::MultiDeleter::operator()(void* multi) const {
    CurlLibrary::Get()->multi_cleanup(static_cast<CURLM*>(multi));
}

// libcurl is loaded and its multi handle made with the first transfer (see CurlLibrary).
CurlHttpTransport::CurlHttpTransport() : CurlHttpTransport(Options{}) {}

CurlHttpTransport::CurlHttpTransport(Options options) : options_(std::move(options)) {
    if (options_.extraCaFile.empty())
        return;
    if (CryptoLibrary::Get() == nullptr)
        throw std::invalid_argument("the CA file " + options_.extraCaFile +
                                    " cannot be read: " + CryptoLibrary::LoadError());
    if (AddCertificates(nullptr, options_.extraCaFile) == 0)
        throw std::invalid_argument("the CA file " + options_.extraCaFile +
                                    " holds no PEM certificate that can be read");
}

void CurlHttpTransport::LoadLibraryInBackground() {
    CurlLibrary::LoadInBackground();
}

void CurlHttpTransport::FinishLibraryLoad() {
    CurlLibrary::FinishBackgroundLoad();
}

CurlHttpTransport::~CurlHttpTransport() {
    for (auto& [transfer, active] : active_) {
        CurlLibrary::Get()->multi_remove_handle(static_cast<CURLM*>(multi_.get()),
                                                active->easy.get());
    }
    active_.clear();
}

void CurlHttpTransport::Start(const std::shared_ptr<HttpTransfer>& transfer) {
    // A request made before libcurl has loaded (the first frame's) waits for the next poll
    // rather than making its frame wait for some thirty libraries.
    if (!CurlLibrary::Loaded()) {
        waiting_.push_back(transfer);
        return;
    }
    StartNow(transfer);
}

void CurlHttpTransport::StartNow(const std::shared_ptr<HttpTransfer>& transfer) {
    // Read by the parser that will send it, so that what was checked is what is reached.
    if (std::string refusal = Http::CheckRequest(transfer->request); !refusal.empty()) {
        transfer->result = HttpResult::Refused("request refused: " + refusal);
        transfer->finished = true;
        return;
    }
    const CurlLibrary* curl = CurlLibrary::Get();
    if (curl == nullptr) {
        transfer->result = HttpResult::ConnectionFailed(CurlLibrary::LoadError());
        transfer->finished = true;
        return;
    }
    if (!multi_) {
        multi_.reset(curl->multi_init());
        if (!multi_)
            throw std::runtime_error("libcurl could not start");
    }
    auto active = std::make_unique<Running>();
    active->transfer = transfer;
    active->easy.reset(curl->easy_init());
    CURL* e = active->easy.get();
    if (!e) {
        transfer->result = HttpResult::ConnectionFailed("libcurl could not make a transfer");
        transfer->finished = true;
        return;
    }
    const HttpRequest& request = transfer->request;
    const HttpSettings& limits = transfer->limits;

    curl->easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.extraCaFile.empty()) {
        curl->easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &AddExtraAuthorities);
        curl->easy_setopt(e, CURLOPT_SSL_CTX_DATA, &options_.extraCaFile);
    }
    curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl->easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                      static_cast<long>(limits.connectTimeout.count()));
    curl->easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
    curl->easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    curl->easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.lowSpeedTime.count()));
    curl->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    curl->easy_setopt(e, CURLOPT_ERRORBUFFER, active->errorBuffer);
    curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, &Running::OnBody);
    curl->easy_setopt(e, CURLOPT_WRITEDATA, active.get());
    curl->easy_setopt(e, CURLOPT_HEADERFUNCTION, &Running::OnHeader);
    curl->easy_setopt(e, CURLOPT_HEADERDATA, active.get());

    curl_slist* list = nullptr;
    for (const auto& [name, value] : request.headers) {
        // "Name;" is libcurl's way to send a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        curl_slist* next = curl->slist_append(list, line.c_str());
        if (!next)
            break;
        list = next;
    }
    if (curl_slist* next = curl->slist_append(list, "Expect:"))
        list = next;
    active->headers.reset(list);
    curl->easy_setopt(e, CURLOPT_HTTPHEADER, list);

    switch (request.method) {
        case HttpMethod::Get:
            curl->easy_setopt(e, CURLOPT_HTTPGET, 1L);
            break;
        case HttpMethod::Post:
            curl->easy_setopt(e, CURLOPT_POST, 1L);
            break;
        case HttpMethod::Put:
            curl->easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
            break;
        case HttpMethod::Delete:
            curl->easy_setopt(e, CURLOPT_CUSTOMREQUEST, "DELETE");
            break;
    }
    if (request.method != HttpMethod::Get &&
        (request.method != HttpMethod::Delete || !request.body.empty())) {
        // The request lives in the transfer, which outlives the easy handle.
        curl->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                          static_cast<curl_off_t>(request.body.size()));
        curl->easy_setopt(e, CURLOPT_POSTFIELDS, request.body.data());
    }
    curl->easy_setopt(e, CURLOPT_PRIVATE, active.get());

    CURLMcode added = curl->multi_add_handle(static_cast<CURLM*>(multi_.get()), e);
    if (added != CURLM_OK) {
        transfer->result = HttpResult::ConnectionFailed(curl->multi_strerror(added));
        transfer->finished = true;
        return;
    }
    active_.emplace(transfer.get(), std::move(active));
}

void CurlHttpTransport::Cancel(HttpTransfer& transfer) {
    std::erase_if(waiting_, [&](const auto& t) { return t.get() == &transfer; });
    auto it = active_.find(&transfer);
    if (it == active_.end())
        return;
    CurlLibrary::Get()->multi_remove_handle(static_cast<CURLM*>(multi_.get()),
                                            it->second->easy.get());
    active_.erase(it);
}

void CurlHttpTransport::Poll() {
    std::vector<std::shared_ptr<HttpTransfer>> waiting;
    waiting.swap(waiting_);
    for (const auto& transfer : waiting) {
        if (!transfer->aborted && !transfer->finished)
            StartNow(transfer);
    }
    if (active_.empty())
        return;
    const CurlLibrary* curl = CurlLibrary::Get();
    CURLM* multi = static_cast<CURLM*>(multi_.get());
    int running = 0;
    curl->multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl->multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        Running* active = nullptr;
        curl->easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &active);
        if (active)
            Finish(*active, message->data.result);
    }
}

void CurlHttpTransport::Finish(Running& active, int code) {
    HttpTransfer& transfer = *active.transfer;
    CURL* e = active.easy.get();
    const CurlLibrary* curl = CurlLibrary::Get();
    long status = 0;
    curl->easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    auto result = static_cast<CURLcode>(code);

    if (result == CURLE_OK) {
        transfer.result = HttpResult::FromResponse(status, std::move(active.responseHeaders),
                                                   std::move(active.body), active.reason);
    } else if (active.bodyTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        HttpResult r;
        r.kind = HttpResultKind::DataProcessingError;
        r.error = "the response body is larger than " +
                  std::to_string(transfer.limits.maxBodyBytes) + " bytes";
        r.status = status;
        r.headers = std::move(active.responseHeaders);
        transfer.result = std::move(r);
    } else {
        std::string error =
            active.errorBuffer[0] ? active.errorBuffer : curl->easy_strerror(result);
        transfer.result = HttpResult::ConnectionFailed(std::move(error));
    }
    transfer.finished = true;
    Cancel(transfer);  // releases the handle; the transfer keeps its result
}

}  // namespace engine
