#pragma once

#include <string>
#include <typeinfo>

namespace engine {

/// Plain class name of a type, without namespaces or template arguments' namespaces
/// ("PlayerDataManager" for velbrook::PlayerDataManager).
std::string PlainTypeName(const std::type_info& info);

template <class T>
std::string TypeName() {
    return PlainTypeName(typeid(T));
}

}  // namespace engine
