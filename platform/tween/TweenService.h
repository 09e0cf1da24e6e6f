#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"

namespace engine {

/// Per-engine list of live tweens; steps them in the AfterRoutines phase of each frame.
class TweenService : public EngineService {
public:
    TweenService();
    ~TweenService() override;

    void Add(std::shared_ptr<Tween::State> tween);
    /// One frame: every tween made before this frame steps by the frame's scaled time, in the
    /// order they were made; killed ones are dropped.
    void Advance();

    /// Live (not killed) tweens with this identifier, in the order they were made.
    std::vector<std::shared_ptr<Tween::State>> WithId(std::string_view id) const;
    int ActiveCount() const;

private:
    std::vector<std::shared_ptr<Tween::State>> tweens_;
};

}  // namespace engine
