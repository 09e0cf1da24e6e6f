#pragma once

#include "platform/physics/Collider.h"

namespace engine {

/// A box of `size` (whole lengths in the object's local space) around `center`.
class BoxCollider : public Collider {
public:
    const Vector3& size() const { return size_; }
    /// Negative lengths count as their absolute value; zero gives a paper-thin box.
    void SetSize(const Vector3& size);

    /// Half sizes in world units, with the object's scale.
    Vector3 worldHalfExtents() const;

    Bounds bounds() const override;
    Vector3 ClosestPoint(const Vector3& worldPoint) const override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& lossyScale) const override;
    float Volume(const Vector3& lossyScale) const override;

private:
    Vector3 size_ = Vector3::one();
};

}  // namespace engine
