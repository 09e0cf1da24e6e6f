#pragma once

#include "platform/core/Core.h"

namespace velbrook {

/// Starts the analytics service when the game starts and marks the analytics log ready, which
/// then sends what it queued. The first starter lives for the rest of the process; any later
/// one (a scene loaded again) removes its own object at once.
class AnalyticsServiceStarter : public engine::Behaviour {
public:
    /// The starter in charge, or null.
    static AnalyticsServiceStarter* Instance() { return _instance.get(); }
    bool IsReady() const { return _isReady; }

    void Awake() override;
    void InitializeAnalyticsService();

    static constexpr const char* LOG_PREFIX = "[AnalyticsService] ";
    static constexpr const char* READY_EVENT = "analytics_service_ready";

private:
    static inline engine::Ref<AnalyticsServiceStarter> _instance;
    bool _isReady = false;
};

}  // namespace velbrook
