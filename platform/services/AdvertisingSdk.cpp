/*
 * Posts the start's completion to the answer queue, so the count rises at the request but
 * initialized_ only at the answer.
 */
#include "platform/services/AdvertisingSdk.h"

#include <utility>

#include "platform/core/Log.h"

namespace engine {

AdvertisingSdk& AdvertisingSdk::Get() {
    return ServiceSlot<AdvertisingSdk, LocalAdvertisingSdk>::Get();
}

void AdvertisingSdk::Initialize(std::function<void()> onDone) {
    ++initializeCalls_;
    answers_.Post(AnswerDelayFrames(), [this, onDone = std::move(onDone)] {
        // Set before the callback, which may read initialized().
        initialized_ = true;
        Log::Info("[AdsSdk] initialization complete");
        if (onDone) onDone();
    });
}

}  // namespace engine
