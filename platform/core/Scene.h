#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

/// Engine-side data of one loaded (or once loaded) scene.
struct SceneRecord {
    std::string name;
    int buildIndex = -1;
    int handle = 0;
    bool loaded = false;
    bool persistent = false;  // the DontDestroyOnLoad scene
    std::vector<GameObject*> roots;
};

/// Value handle to a scene. A default or unloaded handle is not valid.
class Scene {
public:
    Scene() = default;
    explicit Scene(std::shared_ptr<SceneRecord> record) : rec_(std::move(record)) {}

    bool IsValid() const { return rec_ != nullptr; }
    bool isLoaded() const { return rec_ && rec_->loaded; }
    /// Empty for an invalid handle.
    const std::string& name() const;
    int buildIndex() const { return rec_ ? rec_->buildIndex : -1; }
    int handle() const { return rec_ ? rec_->handle : 0; }
    int rootCount() const { return rec_ ? static_cast<int>(rec_->roots.size()) : 0; }
    std::vector<GameObject*> GetRootGameObjects() const;

    SceneRecord* record() const { return rec_.get(); }
    friend bool operator==(const Scene& a, const Scene& b) { return a.rec_ == b.rec_; }

private:
    std::shared_ptr<SceneRecord> rec_;
};

}  // namespace engine
