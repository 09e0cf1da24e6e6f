#pragma once

#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/ui/Event.h"

namespace engine {

/// Reacts to a named message of the scene (a button that opens a gate sends "OpenGate") while it
/// listens. What it does is scene wiring on onMessage.
class MessageReceiver : public Behaviour {
public:
    /// The message this receiver reacts to.
    std::string channel;
    /// Fired for each message on the channel that arrives while listening.
    Event<> onMessage;

    void StartListening() { listening_ = true; }
    void StopListening() { listening_ = false; }
    bool isListening() const { return listening_; }

    /// Delivers a message to every listening receiver of the channel on an active object and
    /// answers how many took it.
    static int Send(std::string_view channel);

private:
    bool listening_ = false;
};

}  // namespace engine
