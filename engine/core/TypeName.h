#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The readable name of a type without its namespaces ("TimeManager" for kavo::TimeManager).
std::string ReadableTypeName(const std::type_info& type);

template <class T>
std::string TypeNameOf() {
    return ReadableTypeName(typeid(T));
}

}  // namespace engine
