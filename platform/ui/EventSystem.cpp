/*
 * Looks up the selection state that belongs to the running engine.
 */
#include "platform/ui/EventSystem.h"

namespace engine {

EventSystem& EventSystem::current() { return Engine::Get().GetService<EventSystem>(); }

}  // namespace engine
