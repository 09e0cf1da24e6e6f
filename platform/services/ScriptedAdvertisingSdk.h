#pragma once

#include "platform/services/AdvertisingSdk.h"

namespace engine {

/// An advertising SDK that tests drive: when its start answers, or held until released.
class ScriptedAdvertisingSdk final : public AdvertisingSdk {
public:
    /// 0 answers inside the call, n > 0 n frames later.
    void SetAnswerDelayFrames(int frames) { delay_ = frames < 0 ? 0 : frames; }
    void HoldAnswers() { delay_ = AnswerQueue::HOLD; }
    void ReleaseAnswers() { answers_.Release(); }

protected:
    int AnswerDelayFrames() const override { return delay_; }

private:
    int delay_ = 1;
};

}  // namespace engine
