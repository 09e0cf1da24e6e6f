/*
 * Turns the object about an axis in its own space, normalising so rounding errors don't build up;
 * speed 90 over 0.02 s adds 1.8.
 */
#include "platform/feedback/AutoRotate.h"

#include "platform/core/Quaternion.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace engine {

void AutoRotate::Update() {
    if (!rotating || axis.sqrMagnitude() < 1e-12f) return;
    Transform* t = transform();
    t->SetLocalRotation((t->localRotation() * Quaternion::AngleAxis(speed * Time::deltaTime(), axis))
                            .normalized());
}

}  // namespace engine
