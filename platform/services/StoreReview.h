#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/services/AnswerQueue.h"
#include "platform/services/ServiceSlot.h"

namespace engine {

class LocalStoreReview;

/// What a successful review-flow request hands back; good for one launch.
struct ReviewInfo {
    std::int64_t id = 0;
};

/// Stand-in for the store's in-app review flow: a request answers review information or an
/// error, a launch with that information answers an error or none. Answers come on the main
/// thread, one frame later unless an implementation says otherwise.
///
/// Get() gives LocalStoreReview unless something was put in its place with Use<T>() (tests use
/// ScriptedStoreReview).
class StoreReview {
public:
    using RequestDone =
        std::function<void(std::optional<ReviewInfo> info, const std::string& error)>;
    using LaunchDone = std::function<void(std::optional<std::string> error)>;

    virtual ~StoreReview() = default;

    static StoreReview& Get();
    template <class T, class... Args>
    static T& Use(Args&&... args) {
        return ServiceSlot<StoreReview, LocalStoreReview>::Use<T>(std::forward<Args>(args)...);
    }

    void RequestReviewFlow(RequestDone onDone);
    void LaunchReviewFlow(const ReviewInfo& info, LaunchDone onDone);
    int requests() const { return requests_; }
    int launches() const { return launches_; }
    bool answerPending() const { return answers_.pending(); }

    void AnswerDue() { answers_.AnswerDue(); }

protected:
    /// The request's error text, or none for success.
    virtual std::optional<std::string> RequestError() = 0;
    /// The launch's error text, or none.
    virtual std::optional<std::string> LaunchError() = 0;
    /// 0 answers inside the call, n > 0 n frames later, AnswerQueue::HOLD until released.
    virtual int AnswerDelayFrames() const { return 1; }

    AnswerQueue answers_;

private:
    int requests_ = 0;
    int launches_ = 0;
    std::int64_t nextInfo_ = 1;
};

}  // namespace engine
