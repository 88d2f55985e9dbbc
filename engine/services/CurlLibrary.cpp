/*
 * Forwards the public static calls to one shared LoadOnce<CurlLibrary>, and supplies the Load step
 * that fills in the object's function pointers. Load opens libcurl, looks up each function by
 * name, and then runs libcurl's global set-up. A failure leaves its reason in the error text and
 * gives false.
 */
#include "engine/services/CurlLibrary.h"

#include "engine/services/LoadOnce.h"
#include "engine/services/LoadedLibrary.h"

namespace engine {

const CurlLibrary* CurlLibrary::Get() {
    return LoadOnce<CurlLibrary>::Get();
}

bool CurlLibrary::Loaded() {
    return LoadOnce<CurlLibrary>::Loaded();
}

void CurlLibrary::LoadInBackground() {
    LoadOnce<CurlLibrary>::LoadInBackground();
}

void CurlLibrary::FinishBackgroundLoad() {
    LoadOnce<CurlLibrary>::FinishBackgroundLoad();
}

const std::string& CurlLibrary::LoadError() {
    return LoadOnce<CurlLibrary>::Error();
}

bool CurlLibrary::Load(std::string& error) {
    // The soname is libcurl's ABI: version 4 since 2006. The handle is never closed: libcurl's
    // global state lives as long as the program.
    LoadedLibrary library("libcurl.so.4", "libcurl");
    // A further libcurl function needs a pointer field in the header and a lookup here, ahead of
    // the Ok check.
    library.Find(global_init_, "curl_global_init");
    library.Find(easy_init, "curl_easy_init");
    library.Find(easy_cleanup, "curl_easy_cleanup");
    library.Find(easy_setopt, "curl_easy_setopt");
    library.Find(easy_getinfo, "curl_easy_getinfo");
    library.Find(easy_strerror, "curl_easy_strerror");
    library.Find(slist_append, "curl_slist_append");
    library.Find(slist_free_all, "curl_slist_free_all");
    library.Find(multi_init, "curl_multi_init");
    library.Find(multi_cleanup, "curl_multi_cleanup");
    library.Find(multi_add_handle, "curl_multi_add_handle");
    library.Find(multi_remove_handle, "curl_multi_remove_handle");
    library.Find(multi_perform, "curl_multi_perform");
    library.Find(multi_info_read, "curl_multi_info_read");
    library.Find(multi_strerror, "curl_multi_strerror");
    library.Find(url, "curl_url");
    library.Find(url_cleanup, "curl_url_cleanup");
    library.Find(url_set, "curl_url_set");
    library.Find(url_get, "curl_url_get");
    library.Find(free, "curl_free");
    // One check covers all the lookups above. It has to come before global_init_, which is itself
    // one of the pointers looked up.
    if (!library.Ok()) {
        error = library.Error();
        return false;
    }
    // The global set-up precedes the first easy, multi or URL handle, so it belongs to loading
    // rather than to the callers.
    if (global_init_(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        error = "libcurl could not start";
        return false;
    }
    return true;
}

}  // namespace engine
