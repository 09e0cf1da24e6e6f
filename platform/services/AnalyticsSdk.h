#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/AnalyticsParameter.h"

namespace engine {

/// Answer of the analytics SDK's dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

std::string_view DependencyStatusName(DependencyStatus status);

/// One event as the SDK received it.
struct AnalyticsSdkEvent {
    std::string name;
    /// False when the event was logged by name alone.
    bool withParameters = false;
    std::vector<AnalyticsParameter> parameters;
    std::int64_t frame = 0;
};

/// Stand-in for the platform's analytics SDK. The dependency check answers on the main thread
/// on a later frame (one frame later unless told otherwise) with the status a test sets
/// (Available by default). Logged events go to the log, to LoggedEvents() and, one JSON object
/// per line, to "analytics_events.jsonl" in the persistent folder while that is a regular file:
/// anything else there (a pipe, a folder, a link) is one error and the events go on without it.
class AnalyticsSdk final : public EngineService {
public:
    AnalyticsSdk();
    static AnalyticsSdk& Get();

    /// Asks whether the SDK can run; onDone gets the answer on a later frame.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone);
    /// The default application instance (created on first use); its name.
    const std::string& DefaultInstance();
    bool hasDefaultInstance() const { return hasDefaultInstance_; }

    void SetAnalyticsCollectionEnabled(bool enabled);
    bool analyticsCollectionEnabled() const { return collectionEnabled_; }

    /// While collection is disabled, events and properties are dropped.
    void LogEvent(std::string_view name);
    void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters);
    void SetUserProperty(std::string_view name, std::string_view value);

    const std::vector<AnalyticsSdkEvent>& LoggedEvents() const { return events_; }
    const std::map<std::string, std::string, std::less<>>& UserProperties() const {
        return userProperties_;
    }
    std::filesystem::path EventFilePath() const;

    // ---- scripting, for tests ----
    void SetDependencyStatus(DependencyStatus status) { status_ = status; }
    /// Frames between a dependency check and its answer; at least 1.
    void SetAnswerDelayFrames(int frames) { answerDelayFrames_ = frames < 1 ? 1 : frames; }
    int dependencyChecks() const { return dependencyChecks_; }
    bool dependencyCheckPending() const { return !pending_.empty(); }

private:
    struct PendingCheck {
        std::int64_t dueFrame;
        std::function<void(DependencyStatus)> onDone;
    };

    void Record(std::string_view name, bool withParameters,
                std::span<const AnalyticsParameter> parameters);
    void AnswerDueChecks();

    DependencyStatus status_ = DependencyStatus::Available;
    int answerDelayFrames_ = 1;
    int dependencyChecks_ = 0;
    std::vector<PendingCheck> pending_;
    bool hasDefaultInstance_ = false;
    bool collectionEnabled_ = true;
    bool fileWarned_ = false;
    std::vector<AnalyticsSdkEvent> events_;
    std::map<std::string, std::string, std::less<>> userProperties_;
};

}  // namespace engine
