#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace engine {

/// Position, rotation and scale of a GameObject in its parent's space, and the hierarchy.
class Transform final : public Component {
public:
    Transform() = default;

    // Local space.
    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& r);
    void SetLocalScale(const Vector3& s);
    void SetLocalEulerAngles(const Vector3& deg) { SetLocalRotation(Quaternion::Euler(deg)); }

    // World space.
    Vector3 position() const;
    Quaternion rotation() const;
    /// World scale, the product of the scales up the hierarchy.
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& r);
    void SetEulerAngles(const Vector3& deg) { SetRotation(Quaternion::Euler(deg)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& r);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const {
        return Quaternion::Inverse(rotation()) * world;
    }
    void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
    /// Rotates by Euler degrees about the object's own axes.
    void Rotate(const Vector3& deg) { SetLocalRotation(localRotation_ * Quaternion::Euler(deg)); }
    void LookAt(const Vector3& worldTarget, const Vector3& up = Vector3::up());

    // Hierarchy.
    Transform* parent() const { return parent_; }
    /// Re-parents. With keepWorld the world pose stays and the local one is recomputed;
    /// without it the local values stay. Refuses cycles.
    void SetParent(Transform* parent, bool keepWorld = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// Child by name, or by a path of names ("Body/Wheels/FL").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    /// Increments on every change of this transform or of one above it.
    unsigned version() const;

    /// Change notice for an engine module (the physics world): while at least one watch is
    /// held on this transform or one below it, a change to it puts it on the engine's list of
    /// moved transforms (Engine::TakeMovedTransforms). Each Watch needs its Unwatch.
    void Watch() { AdjustWatches(1); }
    void Unwatch() { AdjustWatches(-1); }
    /// Watches held on this transform itself.
    unsigned ownWatches() const { return ownWatches_; }
    /// Watches held on this transform and every one below it.
    unsigned watchesBelow() const { return watchesBelow_; }

private:
    friend class GameObject;
    friend class Engine;
    void Touch() {
        ++localVersion_;
        if (watchesBelow_ > 0 && !moveQueued_) QueueMoved();
    }
    void QueueMoved();
    void AdjustWatches(int delta);
    void AddToChain(int delta);

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    unsigned localVersion_ = 0;
    unsigned ownWatches_ = 0;
    unsigned watchesBelow_ = 0;
    bool moveQueued_ = false;
};

}  // namespace engine
