#include "engine/services/LoadedLibrary.h"

#include <dlfcn.h>

#include "engine/core/Sanitizers.h"

namespace engine {

namespace {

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
