#pragma once

#include "platform/core/Core.h"

namespace engine {
class Trailer;
}

namespace velbrook::content {

/// On a trailer level's trailer: once the player's vehicle has it on its hitch, the level's
/// way to the spot opens. The checkpoint manager of a trailer level shows nothing at start and
/// waits for this: the next checkpoint is activated, or in survival the drawn spot is shown.
class TrailerReadyLink : public engine::Behaviour {
public:
    engine::Ref<engine::Trailer> trailer;
    /// Set once the link has fired; it fires once per level.
    bool _linked = false;

    void Update() override;
};

}  // namespace velbrook::content
