#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {

class Behaviour;

/// Scheduler record of one started routine and the routines it awaits, innermost last.
struct RoutineTask {
    std::uint64_t id = 0;
    Behaviour* owner = nullptr;
    std::shared_ptr<LifeToken> life;
    std::string name;
    std::vector<Routine::Handle> stack;  // [0] owned by the task, the rest by their parents
    RoutineWait wait;
    std::int64_t waitFrame = 0;
    bool running = false;
    bool stopped = false;
};

}  // namespace engine
