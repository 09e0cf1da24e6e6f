#pragma once

#include <string>

#include "platform/core/Core.h"

namespace velbrook::content {

/// The pad in front of a gate that needs an action: a vehicle driving onto it sends the gate's
/// message, which only a gate with a vehicle inside is listening for.
class GatePad : public engine::Behaviour {
public:
    std::string channel;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace velbrook::content
