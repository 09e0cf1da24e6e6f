#pragma once

#include <memory>
#include <utility>

#include "platform/core/Engine.h"

namespace engine {

/// Holds the running engine's implementation of one service stand-in and lets it answer once
/// per frame, after the routine pass. `Local` is made on first use unless something was
/// installed in its place.
template <class Base, class Local>
class ServiceSlot final : public EngineService {
public:
    ServiceSlot() {
        // The hooks die with the engine, before its services, so `this` outlives the hook.
        Engine::Get().AddHook(FramePhase::AfterRoutines, [this] {
            if (impl_) impl_->AnswerDue();
        });
    }

    static Base& Get() {
        ServiceSlot& slot = Engine::Get().GetService<ServiceSlot>();
        if (!slot.impl_) slot.impl_ = std::make_unique<Local>();
        return *slot.impl_;
    }
    /// Answers still owed by the old implementation are dropped with it.
    template <class T, class... Args>
    static T& Use(Args&&... args) {
        auto impl = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *impl;
        Engine::Get().GetService<ServiceSlot>().impl_ = std::move(impl);
        return ref;
    }

private:
    std::unique_ptr<Base> impl_;
};

}  // namespace engine
