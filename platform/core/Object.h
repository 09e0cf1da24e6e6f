#pragma once

#include <cstdint>
#include <memory>

namespace engine {

/// Shared between an object and every weak handle to it; cleared when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

/// Base of everything the engine can destroy: game objects, components, templates.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// Unique for the life of the process; never reused.
    std::uint64_t instanceId() const { return id_; }
    /// False once the engine has destroyed the object (the end of the frame of a Destroy).
    bool alive() const { return life_->alive; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

protected:
    Object();
    void MarkDead() { life_->alive = false; }

private:
    friend class Engine;
    std::shared_ptr<LifeToken> life_;
    std::uint64_t id_;
};

}  // namespace engine
