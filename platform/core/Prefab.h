#pragma once

#include <functional>
#include <string>

#include "platform/core/Object.h"

namespace engine {

class GameObject;

/// An object template registered under a resource path. Instantiating it runs its builder,
/// which makes a fresh hierarchy and returns its root.
class Prefab final : public Object {
public:
    using Builder = std::function<GameObject*()>;
    Prefab(std::string path, Builder builder) : path_(std::move(path)), builder_(std::move(builder)) {}

    const std::string& path() const { return path_; }
    GameObject* Build() const { return builder_ ? builder_() : nullptr; }

private:
    std::string path_;
    Builder builder_;
};

}  // namespace engine
