#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Color.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace engine {

/// A named material asset with colour and float properties ("_BaseColor", "_Smoothness",
/// "_Metallic", ...). Shared between renderers by shared_ptr.
class Material {
public:
    explicit Material(std::string name) : name_(std::move(name)) {}
    static std::shared_ptr<Material> Create(std::string name);
    /// A copy for one renderer, named "<name> (Instance)".
    static std::shared_ptr<Material> Instantiate(const Material& source);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    void SetColor(std::string_view property, const Color& value) {
        properties_.SetColor(property, value);
    }
    void SetFloat(std::string_view property, float value) { properties_.SetFloat(property, value); }
    /// Unset properties read as clear (colours) and 0 (floats).
    Color GetColor(std::string_view property) const { return properties_.GetColor(property); }
    float GetFloat(std::string_view property) const { return properties_.GetFloat(property); }
    bool HasColor(std::string_view property) const { return properties_.HasColor(property); }
    bool HasFloat(std::string_view property) const { return properties_.HasFloat(property); }

private:
    std::string name_;
    MaterialPropertyBlock properties_;
};

}  // namespace engine
