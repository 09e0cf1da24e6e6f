#pragma once

#include "platform/physics/PhysicsWorld.h"

// Settings shared by the physics layer's sources.
namespace engine::physics_constants {

/// In btCollisionObject::userIndex of every object the layer adds, so objects that other code
/// adds to the same world are told apart.
inline constexpr int kObjectMarker = 0x56424B;

using G = PhysicsWorld::Groups;
inline constexpr int kDynamicMask =
    G::Dynamic | G::Static | G::Kinematic | G::StaticTrigger | G::BodyTrigger;
inline constexpr int kKinematicMask = G::Dynamic | G::StaticTrigger | G::BodyTrigger;
inline constexpr int kStaticMask = G::Dynamic | G::BodyTrigger;
inline constexpr int kStaticTriggerMask = G::Dynamic | G::Kinematic | G::BodyTrigger;
inline constexpr int kBodyTriggerMask =
    G::Dynamic | G::Kinematic | G::Static | G::StaticTrigger | G::BodyTrigger;

/// Default surface (no materials yet).
inline constexpr float kFriction = 0.6f;
/// Below these speeds (m/s, rad/s) for two seconds a dynamic body falls asleep.
inline constexpr float kSleepLinear = 0.05f;
inline constexpr float kSleepAngular = 0.05f;
/// Solid colliders count as touching up to this gap (m).
inline constexpr float kTouchDistance = 0.01f;
/// Steps without contact before a touch counts as over, so a flickering contact is one enter.
inline constexpr int kContactGraceSteps = 5;

}  // namespace engine::physics_constants
