/*
 * Brings the analytics SDK up once per process. The first starter to wake claims the shared slot,
 * outlives scene changes and asks the SDK to check its dependencies. Only an Available answer
 * turns collection on, marks the starter ready and then flushes the events queued in the meantime;
 * other answers are logged and leave it not ready.
 */
#include "game/Scripts/AnalyticsServiceStarter.h"

#include <string>

#include "game/Scripts/FEAnalytics.h"
#include "platform/services/AnalyticsSdk.h"

namespace velbrook {

void AnalyticsServiceStarter::Awake() {
    if (_instance && _instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    _instance = this;
    engine::DontDestroyOnLoad(gameObject());
    InitializeAnalyticsService();
}

void AnalyticsServiceStarter::InitializeAnalyticsService() {
    // Captured in place of plain this: the answer may come later, and a Ref can tell that the
    // starter is gone.
    engine::Ref<AnalyticsServiceStarter> self(this);
    engine::AnalyticsSdk::Get().CheckAndFixDependenciesAsync(
        [self](engine::DependencyStatus status) {
            AnalyticsServiceStarter* starter = self.get();
            if (!starter) return;  // its object went away while the SDK was answering
            engine::AnalyticsSdk& sdk = engine::AnalyticsSdk::Get();
            if (status == engine::DependencyStatus::Available) {
                sdk.DefaultInstance();
                sdk.SetAnalyticsCollectionEnabled(true);
                starter->_isReady = true;
                engine::Log::Info(std::string(LOG_PREFIX) + "Ready");
                sdk.LogEvent(READY_EVENT);
                FEAnalytics::FlushQueuedEvents();
            } else {
                starter->_isReady = false;
                engine::Log::Error(std::string(LOG_PREFIX) + "Could not resolve dependencies: " +
                                   std::string(engine::DependencyStatusName(status)));
            }
        });
}

}  // namespace velbrook
