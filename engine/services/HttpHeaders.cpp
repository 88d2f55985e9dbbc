/*
 * Keeps headers as a plain list where repeated names stay separate entries, so a lookup returns
 * the earliest match.
 */
#include "engine/services/HttpHeaders.h"

#include "engine/core/AsciiText.h"

namespace engine {

void HttpHeaders::Add(std::string name, std::string value) {
    entries_.emplace_back(std::move(name), std::move(value));
}

// The pointer leads into the list, so a later Add or Clear can invalidate it.
const std::string* HttpHeaders::Find(std::string_view name) const {
    for (const Entry& e : entries_) {
        if (EqualsIgnoringAsciiCase(e.first, name))
            return &e.second;
    }
    return nullptr;
}

}  // namespace engine
