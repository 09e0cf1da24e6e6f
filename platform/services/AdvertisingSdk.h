#pragma once

#include <functional>

#include "platform/services/AnswerQueue.h"
#include "platform/services/ServiceSlot.h"

namespace engine {

class LocalAdvertisingSdk;

/// Stand-in for the mobile advertising SDK's start: Initialize answers its completion callback
/// on the main thread, one frame later unless an implementation says otherwise.
///
/// Get() gives LocalAdvertisingSdk unless something was put in its place with Use<T>() (tests
/// use ScriptedAdvertisingSdk).
class AdvertisingSdk {
public:
    virtual ~AdvertisingSdk() = default;

    static AdvertisingSdk& Get();
    template <class T, class... Args>
    static T& Use(Args&&... args) {
        return ServiceSlot<AdvertisingSdk, LocalAdvertisingSdk>::Use<T>(
            std::forward<Args>(args)...);
    }

    void Initialize(std::function<void()> onDone);
    int initializeCalls() const { return initializeCalls_; }
    /// A start has completed.
    bool initialized() const { return initialized_; }
    bool answerPending() const { return answers_.pending(); }

    void AnswerDue() { answers_.AnswerDue(); }

protected:
    /// 0 answers inside the call, n > 0 n frames later, AnswerQueue::HOLD until released.
    virtual int AnswerDelayFrames() const { return 1; }

    AnswerQueue answers_;

private:
    int initializeCalls_ = 0;
    bool initialized_ = false;
};

/// The SDK on this machine: it starts one frame after it is asked.
class LocalAdvertisingSdk final : public AdvertisingSdk {};

}  // namespace engine
