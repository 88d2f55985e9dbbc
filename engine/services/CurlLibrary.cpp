#include "engine/services/CurlLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace engine {

namespace {

std::string& Error() {
    static std::string error;
    return error;
}

std::atomic<bool> loadedAlready{false};
std::atomic<bool> backgroundLoadStarted{false};

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
    static CurlLibrary library;
    static bool loaded = false;
    static std::once_flag once;
    std::call_once(once, [] {
        loaded = library.Load(Error());
        loadedAlready.store(loaded, std::memory_order_release);
    });
    return loaded ? &library : nullptr;
}

bool CurlLibrary::Loaded() {
    return loadedAlready.load(std::memory_order_acquire);
}

void CurlLibrary::LoadInBackground() {
    static std::once_flag started;
    std::call_once(started, [] {
        backgroundLoadStarted.store(true, std::memory_order_release);
        static std::jthread loader([] { Get(); });
    });
}

void CurlLibrary::FinishBackgroundLoad() {
    // Get waits for a load in progress on another thread.
    if (backgroundLoadStarted.load(std::memory_order_acquire))
        Get();
}

const std::string& CurlLibrary::LoadError() {
    return Error();
}

bool CurlLibrary::Load(std::string& error) {
    // The soname is libcurl's ABI: version 4 since 2006. The handle is never closed: libcurl's
    // global state lives as long as the program.
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        error = std::string("cannot load libcurl: ") + (why != nullptr ? why : "unknown reason");
        return false;
    }
    bool complete = true;
    auto find = [&](auto& function, const char* name) {
        void* symbol = dlsym(handle, name);
        if (symbol == nullptr) {
            error = std::string("libcurl has no ") + name;
            complete = false;
        }
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(symbol);
    };
    find(global_init_, "curl_global_init");
    find(easy_init, "curl_easy_init");
    find(easy_cleanup, "curl_easy_cleanup");
    find(easy_setopt, "curl_easy_setopt");
    find(easy_getinfo, "curl_easy_getinfo");
    find(easy_strerror, "curl_easy_strerror");
    find(slist_append, "curl_slist_append");
    find(slist_free_all, "curl_slist_free_all");
    find(multi_init, "curl_multi_init");
    find(multi_cleanup, "curl_multi_cleanup");
    find(multi_add_handle, "curl_multi_add_handle");
    find(multi_remove_handle, "curl_multi_remove_handle");
    find(multi_perform, "curl_multi_perform");
    find(multi_info_read, "curl_multi_info_read");
    find(multi_strerror, "curl_multi_strerror");
    find(url, "curl_url");
    find(url_cleanup, "curl_url_cleanup");
    find(url_set, "curl_url_set");
    find(url_get, "curl_url_get");
    find(free, "curl_free");
    if (!complete)
        return false;
    if (global_init_(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        error = "libcurl could not start";
        return false;
    }
    return true;
}

}  // namespace engine
