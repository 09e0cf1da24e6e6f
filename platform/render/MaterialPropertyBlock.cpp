/*
 * Stores named colours and floats in two separate vectors, each searched linearly. Setting a value
 * overwrites the entry of that name or appends one, so a name occurs at most once per vector,
 * though it may be both a colour and a float.
 */
#include "platform/render/MaterialPropertyBlock.h"

#include <algorithm>

namespace engine {

namespace {

// Entries deduces to a const vector in the const methods, so one template serves both entry types
// and both kinds of iterator.
template <class Entries>
auto FindEntry(Entries& entries, std::string_view name) {
    return std::find_if(entries.begin(), entries.end(),
                        [name](const auto& e) { return e.name == name; });
}

}  // namespace

void MaterialPropertyBlock::SetColor(std::string_view name, const Color& value) {
    // Entries keep the order of first insertion, which the defaulted operator== also compares.
    if (auto it = FindEntry(colors_, name); it != colors_.end())
        it->value = value;
    else
        colors_.push_back({std::string(name), value});
}

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
    if (auto it = FindEntry(floats_, name); it != floats_.end())
        it->value = value;
    else
        floats_.push_back({std::string(name), value});
}

Color MaterialPropertyBlock::GetColor(std::string_view name, const Color& fallback) const {
    auto it = FindEntry(colors_, name);
    return it != colors_.end() ? it->value : fallback;
}

float MaterialPropertyBlock::GetFloat(std::string_view name, float fallback) const {
    auto it = FindEntry(floats_, name);
    return it != floats_.end() ? it->value : fallback;
}

bool MaterialPropertyBlock::HasColor(std::string_view name) const {
    return FindEntry(colors_, name) != colors_.end();
}

bool MaterialPropertyBlock::HasFloat(std::string_view name) const {
    return FindEntry(floats_, name) != floats_.end();
}

void MaterialPropertyBlock::Clear() {
    colors_.clear();
    floats_.clear();
}

}  // namespace engine
