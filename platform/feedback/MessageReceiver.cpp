#include "platform/feedback/MessageReceiver.h"

#include "platform/core/Engine.h"

namespace engine {

int MessageReceiver::Send(std::string_view channel) {
    int delivered = 0;
    // Over a copy: a reaction may add or remove receivers.
    for (MessageReceiver* r : FindObjectsOfType<MessageReceiver>()) {
        if (!r->alive() || r->destroyRequested() || !r->isActiveAndEnabled()) continue;
        if (!r->listening_ || r->channel != channel) continue;
        ++delivered;
        r->onMessage.Invoke();
    }
    return delivered;
}

}  // namespace engine
