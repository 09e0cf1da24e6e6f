/*
 * Demangles a type's name and cuts the namespaces in front, falling back to the raw name if
 * demangling fails.
 */
#include "platform/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string PlainTypeName(const std::type_info& info) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the buffer must go back through free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && demangled ? demangled.get() : info.name();
    // Keep what follows the last "::" outside template brackets.
    int depth = 0;
    // For ns::Box<ns::Item> this ends at 4, giving Box<ns::Item>.
    size_t start = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
    }
    return full.substr(start);
}

}  // namespace engine
