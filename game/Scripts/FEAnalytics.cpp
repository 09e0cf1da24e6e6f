/*
 * Sends analytics events to the SDK, or holds them in a static queue while the service starter is
 * missing or not ready. Log chooses between the two on each call, and FlushQueuedEvents later
 * passes the held events through the same Send. Readiness is asked of the starter every time and
 * not stored here.
 */
#include "game/Scripts/FEAnalytics.h"

#include <utility>

#include "game/Scripts/AnalyticsServiceStarter.h"
#include "platform/core/Log.h"
#include "platform/services/AnalyticsSdk.h"

namespace velbrook {

void FEAnalytics::Log(const std::string& eventName) {
    // The empty list makes Send use the SDK call that takes a name alone.
    Log(eventName, {});
}

void FEAnalytics::Log(const std::string& eventName, std::vector<AnalyticsParameter> parameters) {
    engine::Log::Info("[Analytics CALL] " + eventName);
    if (IsAnalyticsServiceReady()) {
        Send(eventName, parameters);
        return;
    }
    engine::Log::Info("[Analytics QUEUED] " + eventName);
    _queuedEvents.push_back({eventName, std::move(parameters)});
}

void FEAnalytics::FlushQueuedEvents() {
    if (!IsAnalyticsServiceReady() || _flushed) return;
    // Set before sending, so a nested flush returns at the check above. A call made too early
    // leaves it unset and can be repeated.
    _flushed = true;
    // Moved out first: whatever Send leads to cannot touch the list being sent.
    std::vector<QueuedEvent> queued = std::move(_queuedEvents);
    // A moved-from vector has unspecified content; clearing makes it surely empty.
    _queuedEvents.clear();
    for (const QueuedEvent& event : queued) Send(event.Name, event.Parameters);
    engine::Log::Info("[Analytics] Flushed queued events: " + std::to_string(queued.size()));
}

bool FEAnalytics::IsAnalyticsServiceReady() {
    const AnalyticsServiceStarter* starter = AnalyticsServiceStarter::Instance();
    return starter && starter->IsReady();
}

void FEAnalytics::SetUserProperty(const std::string& propertyName, const std::string& value) {
    if (!IsAnalyticsServiceReady()) return;
    engine::AnalyticsSdk::Get().SetUserProperty(propertyName, value);
    engine::Log::Info("[Analytics Property] " + propertyName + " = " + value);
}

void FEAnalytics::Send(const std::string& eventName,
                       const std::vector<AnalyticsParameter>& parameters) {
    engine::AnalyticsSdk& sdk = engine::AnalyticsSdk::Get();
    if (!parameters.empty())
        sdk.LogEvent(eventName, parameters);
    else
        sdk.LogEvent(eventName);
    engine::Log::Info("[Analytics SENT] " + eventName);
}

}  // namespace velbrook
