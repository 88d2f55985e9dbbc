#pragma once

#include <curl/curl.h>

#include <string>

namespace engine {

template <class Library>
class LoadOnce;

// libcurl, opened the first time a transfer needs it rather than when the program starts.
// libcurl brings in some thirty libraries of its own (TLS, HTTP/2, IDN, Kerberos, LDAP ...);
// loading them all before the first frame would make every start wait for them, even a run
// that never sends a request. The functions below are libcurl's own, looked up once.
class CurlLibrary {
  public:
    // The loaded library with its global set-up done, or null (see LoadError) when it could
    // not be loaded. Main thread; the library stays loaded for the program's life.
    static const CurlLibrary* Get();
    // Why Get returned null.
    static const std::string& LoadError();
    // Whether Get has returned the loaded library already (it would not wait).
    static bool Loaded();
    // Starts loading on a thread of its own: a caller of Get then waits only for what is left.
    static void LoadInBackground();
    // Waits until the thread LoadInBackground started has ended; returns at once when none
    // was started. A program calls it before it ends, so that it never ends while the loader
    // is inside libcurl's global set-up (which races the TLS library's exit clean-up).
    static void FinishBackgroundLoad();

    CURL* (*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
    void (*slist_free_all)(curl_slist*) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
    CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
    const char* (*multi_strerror)(CURLMcode) = nullptr;
    CURLU* (*url)() = nullptr;
    void (*url_cleanup)(CURLU*) = nullptr;
    CURLUcode (*url_set)(CURLU*, CURLUPart, const char*, unsigned int) = nullptr;
    CURLUcode (*url_get)(const CURLU*, CURLUPart, char**, unsigned int) = nullptr;
    void (*free)(void*) = nullptr;

  private:
    friend class LoadOnce<CurlLibrary>;
    CURLcode (*global_init_)(long) = nullptr;
    bool Load(std::string& error);
};

}  // namespace engine
