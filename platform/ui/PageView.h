#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/Event.h"

namespace engine {

/// One page of a page scroller that wants to know when it comes on screen (to refresh what it
/// shows). Subclasses extend BecomeActivePage; scene wiring can listen to onBecameActive.
class PageView : public Behaviour {
public:
    Event<> onBecameActive;

    /// Tells the view it is now the page on screen. The base fires onBecameActive.
    virtual void BecomeActivePage();
};

}  // namespace engine
