#include "engine/services/LoadedLibrary.h"

#include <dlfcn.h>

namespace engine {

LoadedLibrary::LoadedLibrary(const char* soname, const char* label) : label_(label) {
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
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
