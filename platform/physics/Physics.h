#pragma once

#include <limits>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Collider;

/// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction { Ignore, Collide };

/// Scene-wide physics settings and queries. Queries apply pending collider changes and moved
/// Transforms first, so they see the scene as it stands; they never send messages.
class Physics {
public:
    static constexpr int AllLayers = -1;

    /// Default (0, -9.81, 0); for every dynamic body that uses gravity.
    static Vector3 gravity();
    static void SetGravity(const Vector3& g);

    /// The nearest collider along the ray within maxDistance (metres); `hit` (optional) gets
    /// the details. A collider that holds the origin is not hit. `layerMask` has one bit per
    /// object layer.
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        RaycastHit* hit = nullptr, int layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    /// Colliders that overlap or touch the box (half sizes, turned by `orientation`), in
    /// creation order.
    static std::vector<Collider*> OverlapBox(
        const Vector3& center, const Vector3& halfExtents,
        const Quaternion& orientation = Quaternion::identity(), int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static std::vector<Collider*> OverlapSphere(
        const Vector3& center, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    /// Applies pending collider changes and moved Transforms now.
    static void SyncTransforms();
};

}  // namespace engine
