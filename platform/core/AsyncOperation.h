#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// A piece of work that finishes on a later frame (scene loads, unloads, resource loads).
/// Routines can `co_await` one.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    /// 0..1. Scene loads stop at 0.9 until allowSceneActivation is set.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

    /// Runs when the operation completes (at once if it already has).
    void OnCompleted(std::function<void(AsyncOperation&)> fn);

    // Engine side.
    void SetProgress(float p) { progress_ = p; }
    void Complete();

private:
    float progress_ = 0.0f;
    bool done_ = false;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
