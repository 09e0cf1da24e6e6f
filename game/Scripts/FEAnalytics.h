#pragma once

#include <string>
#include <vector>

#include "platform/services/AnalyticsParameter.h"

namespace velbrook {

using AnalyticsParameter = engine::AnalyticsParameter;

/// The game's analytics log. Events go to the analytics SDK at once when the service is ready;
/// until then they queue, and the whole queue is sent once, in logging order, when the service
/// becomes ready. If the service never starts, the queue only grows.
class FEAnalytics {
public:
    struct QueuedEvent {
        std::string Name;
        std::vector<AnalyticsParameter> Parameters;
    };

    static void Log(const std::string& eventName);
    static void Log(const std::string& eventName, std::vector<AnalyticsParameter> parameters);
    /// The one flush of the process; does nothing before the service is ready or after it ran.
    static void FlushQueuedEvents();
    static bool IsAnalyticsServiceReady();
    /// Sets a user property when the service is ready; otherwise does nothing (no queue).
    static void SetUserProperty(const std::string& propertyName, const std::string& value);

    /// Events waiting for the service.
    static const std::vector<QueuedEvent>& QueuedEvents() { return _queuedEvents; }

private:
    static void Send(const std::string& eventName,
                     const std::vector<AnalyticsParameter>& parameters);

    static inline std::vector<QueuedEvent> _queuedEvents;
    static inline bool _flushed = false;
};

}  // namespace velbrook
