#pragma once

#include "platform/services/StoreReview.h"

namespace engine {

/// A review flow that tests drive: the request's and the launch's errors and when answers come.
class ScriptedStoreReview final : public StoreReview {
public:
    void SetRequestError(std::optional<std::string> error) { requestError_ = std::move(error); }
    void SetLaunchError(std::optional<std::string> error) { launchError_ = std::move(error); }
    /// 0 answers inside the call, n > 0 n frames later.
    void SetAnswerDelayFrames(int frames) { delay_ = frames < 0 ? 0 : frames; }
    void HoldAnswers() { delay_ = AnswerQueue::HOLD; }
    void ReleaseAnswers() { answers_.Release(); }

protected:
    std::optional<std::string> RequestError() override { return requestError_; }
    std::optional<std::string> LaunchError() override { return launchError_; }
    int AnswerDelayFrames() const override { return delay_; }

private:
    std::optional<std::string> requestError_;
    std::optional<std::string> launchError_;
    int delay_ = 1;
};

}  // namespace engine
