#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Prefab.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace engine {

class GameObject;
class Transform;

/// A resource load that completes on a later frame.
class ResourceRequest final : public AsyncOperation {
public:
    /// The loaded template, or nullptr when nothing is registered under the path.
    Prefab* asset() const { return asset_; }
    void SetAsset(Prefab* p) { asset_ = p; }

private:
    Prefab* asset_ = nullptr;
};

/// Templates registered by path ("Prefabs/7").
class Resources {
public:
    static void Register(std::string path, Prefab::Builder builder);
    static bool IsRegistered(std::string_view path);
    /// The template, or nullptr (with a warning line) when the path is not registered.
    static Prefab* Load(std::string_view path);
    /// Completes at the end of the next frame.
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path);
};

/// Builds a copy of the template at a world pose, under `parent` when given. The root is named
/// after the template's root with "(Clone)" added. A null template logs an error and gives null.
GameObject* Instantiate(const Prefab* prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const Prefab* prefab, Transform* parent = nullptr);

}  // namespace engine
