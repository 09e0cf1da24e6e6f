/*
 * Sends the pad's channel as a message when a collider with the vehicle tag enters, and ignores
 * other colliders.
 */
#include "content/levels/GatePad.h"

#include "content/templates/VehicleTemplates.h"
#include "platform/feedback/MessageReceiver.h"
#include "platform/physics/Collider.h"

namespace velbrook::content {

void GatePad::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(VehicleTemplates::VEHICLE_COLLIDER_TAG)) engine::MessageReceiver::Send(channel);
}

}  // namespace velbrook::content
