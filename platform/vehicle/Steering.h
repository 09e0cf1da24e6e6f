#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

/// Turns the steered wheels toward the steering input, at a limited rate.
class Steering {
public:
    /// Wheel angle at full lock, degrees.
    float maxSteeringAngle = 35.0f;
    /// How fast the wheels turn, degrees per second.
    float steeringSpeed = 180.0f;
    /// Current wheel angle, degrees, positive to the right.
    float angle = 0.0f;

    // Slots the game fills.
    /// The vehicle's live parking-sensor set (a game component).
    Ref<Behaviour> parkingSensorBase;
    /// The object shown while the vehicle tows a trailer.
    Ref<GameObject> trailerTowObject;

    /// The sensor set as the game's type, or nullptr.
    template <class T>
    T* ParkingSensorBaseAs() const {
        return dynamic_cast<T*>(parkingSensorBase.get());
    }

    /// Moves `angle` toward input × maxSteeringAngle (input -1..1) over `dt` seconds.
    void Update(float input, float dt);
};

}  // namespace engine
