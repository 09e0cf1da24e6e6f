// Delayed invocations by name, run after the Update pass.
#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"

namespace engine {

void Engine::InvokePass() {
    // Entries added by a callback lie past this count and wait for the next pass.
    const size_t n = invocations_.size();
    for (size_t i = 0; i < n; ++i) {
        if (invocations_[i].cancelled) continue;
        if (!invocations_[i].life->alive) {
            invocations_[i].cancelled = true;
            continue;
        }
        if (time_ + 1e-7 < invocations_[i].due) continue;
        Behaviour* owner = invocations_[i].owner;
        if (owner->destroyRequested()) continue;
        // Copied because the callback may add an invocation, and a growing vector would move the
        // function being run.
        auto fn = invocations_[i].fn;
        // Settled before the call, counting from the old due time: due 1.0 with interval 0.5,
        // reached at 1.7, runs once, moves to 1.5 and runs again next frame.
        if (invocations_[i].interval < 0)
            invocations_[i].cancelled = true;
        else
            invocations_[i].due += std::max(invocations_[i].interval, 1e-4);
        Guard(owner, "Invoke", fn);
    }
    std::erase_if(invocations_, [](const Invocation& inv) { return inv.cancelled; });
}
void Engine::AddInvocation(Invocation inv) { invocations_.push_back(std::move(inv)); }

// Only flags the entries, as a callback may cancel while InvokePass is indexing the vector.
void Engine::CancelInvocations(const Behaviour* owner, std::string_view name, bool all) {
    for (auto& inv : invocations_)
        if (inv.owner == owner && (all || inv.name == name)) inv.cancelled = true;
}

bool Engine::HasInvocation(const Behaviour* owner, std::string_view name, bool any) const {
    for (auto& inv : invocations_)
        if (!inv.cancelled && inv.owner == owner && (any || inv.name == name)) return true;
    return false;
}
}  // namespace engine
