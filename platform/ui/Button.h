#pragma once

#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace engine {

/// A push button: its click event runs when the player taps it.
class Button : public Selectable {
public:
    Event<> onClick;

    /// A tap: press (which selects the button in the event system), release, then the click.
    /// Does nothing and answers false while the button is not interactable, disabled or on an
    /// inactive object.
    bool Press();
};

}  // namespace engine
