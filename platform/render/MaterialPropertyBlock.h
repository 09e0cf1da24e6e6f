#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Color.h"

namespace engine {

/// Named colour and float values that override a material's on one renderer.
///
/// Kept in small vectors, so copying a block into one that already holds the same names (the
/// read-modify-write of GetPropertyBlock/SetPropertyBlock) reuses its storage.
class MaterialPropertyBlock {
public:
    void SetColor(std::string_view name, const Color& value);
    void SetFloat(std::string_view name, float value);
    /// The value, or `fallback` when the block does not hold the name.
    Color GetColor(std::string_view name, const Color& fallback = Color::clear()) const;
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    bool HasColor(std::string_view name) const;
    bool HasFloat(std::string_view name) const;

    void Clear();
    bool isEmpty() const { return colors_.empty() && floats_.empty(); }

    bool operator==(const MaterialPropertyBlock& other) const = default;

private:
    struct ColorEntry {
        std::string name;
        Color value;
        bool operator==(const ColorEntry&) const = default;
    };
    struct FloatEntry {
        std::string name;
        float value;
        bool operator==(const FloatEntry&) const = default;
    };
    std::vector<ColorEntry> colors_;
    std::vector<FloatEntry> floats_;
};

}  // namespace engine
