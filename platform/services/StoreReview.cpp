/*
 * Counts review requests and launches and queues their answers, asking the implementation for its
 * error when the answer runs, not when the call is made.
 */
#include "platform/services/StoreReview.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/services/LocalStoreReview.h"

namespace engine {

StoreReview& StoreReview::Get() {
    return ServiceSlot<StoreReview, LocalStoreReview>::Get();
}

void StoreReview::RequestReviewFlow(RequestDone onDone) {
    ++requests_;
    answers_.Post(AnswerDelayFrames(), [this, onDone = std::move(onDone)] {
        const std::optional<std::string> error = RequestError();
        if (!onDone) return;
        if (error)
            onDone(std::nullopt, *error);
        else
            onDone(ReviewInfo{nextInfo_++}, "");
    });
}

void StoreReview::LaunchReviewFlow(const ReviewInfo& info, LaunchDone onDone) {
    ++launches_;
    Log::Info("[StoreReview] review flow launched (" + std::to_string(info.id) + ")");
    answers_.Post(AnswerDelayFrames(), [this, onDone = std::move(onDone)] {
        std::optional<std::string> error = LaunchError();
        if (onDone) onDone(std::move(error));
    });
}

}  // namespace engine
