#include "engine/services/LoadedLibrary.h"

#include <dlfcn.h>

namespace engine {

namespace {

// Whether this build runs under AddressSanitizer (the dev preset's).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

int OpenFlags(LoadedLibrary::Binding binding) {
    int flags = RTLD_NOW | RTLD_LOCAL;
    // AddressSanitizer refuses to open a library bound own first (its calls to malloc would
    // pass it by) and ends the program.
    if (binding == LoadedLibrary::Binding::OwnFirst && !kAddressSanitizer)
        flags |= RTLD_DEEPBIND;
    return flags;
}

}  // namespace

LoadedLibrary::LoadedLibrary(const char* soname, const char* label, Binding binding)
    : label_(label) {
    handle_ = dlopen(soname, OpenFlags(binding));
    if (handle_ == nullptr) {
        const char* why = dlerror();
        error_ = "cannot load " + label_ + ": " + (why != nullptr ? why : "unknown reason");
    }
}

void* LoadedLibrary::Symbol(const char* name) {
    if (handle_ == nullptr)
        return nullptr;
    void* symbol = dlsym(handle_, name);
    if (symbol == nullptr && error_.empty())
        error_ = label_ + " has no " + name;
    return symbol;
}

}  // namespace engine
