/*
 * Gives each object a process-wide id and a life token its destructor clears.
 */
#include "platform/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextId{1};
}

Object::Object() : life_(std::make_shared<LifeToken>()), id_(g_nextId.fetch_add(1)) {}

Object::~Object() { life_->alive = false; }

}  // namespace engine
