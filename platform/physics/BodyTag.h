#pragma once

namespace engine {

class Collider;
class Rigidbody;

/// What a Bullet object's user pointer points at: the collider of a single-shape object
/// (static collider or trigger sensor) and the rigid body it belongs to, if any.
struct BodyTag {
    Collider* collider = nullptr;
    Rigidbody* body = nullptr;
};

}  // namespace engine
