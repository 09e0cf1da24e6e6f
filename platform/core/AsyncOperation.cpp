/*
 * Keeps completion callbacks until the work is done and then runs them once, in the order they
 * were added.
 */
#include "platform/core/AsyncOperation.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> fn) {
    if (!fn) return;
    if (done_) fn(*this);
    else completed_.push_back(std::move(fn));
}

void AsyncOperation::Complete() {
    if (done_) return;
    done_ = true;
    // Moved out before the calls, since a callback may call OnCompleted again; with done_ set,
    // that one runs at once.
    auto callbacks = std::move(completed_);
    completed_.clear();
    for (auto& fn : callbacks) fn(*this);
}

}  // namespace engine
