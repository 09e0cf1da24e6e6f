/*
 * Keeps analytics events and user properties in memory and copies accepted events to the log and
 * to a file of JSON lines. Both LogEvent overloads end in Record, which drops the event while
 * collection is off and otherwise formats it once as log text and once as JSON before storing it.
 * Dependency checks go another way: they wait in pending_ until the hook added by the constructor
 * runs AnswerDueChecks.
 */
#include "platform/services/AnalyticsSdk.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

namespace {

constexpr std::string_view kDefaultAppName = "[DEFAULT]";

// Texts come back without quotes and numbers in JSON form, so the integer 3 gives 3 and the double
// 3.0 gives 3.0.
std::string ValueText(const AnalyticsParameter::Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                return v;
            else
                return nlohmann::json(v).dump();
        },
        value);
}

// Appends `line` to the log at `path`, made when missing; empty, or why it could not. Only a
// regular file is written: a pipe there would block the frame for good and a link could send
// the events anywhere, so neither is waited on nor followed.
std::string AppendLine(const std::filesystem::path& path, std::string_view line) {
    // O_NOFOLLOW makes a link fail with ELOOP, and O_NONBLOCK makes a pipe without a reader fail
    // with ENXIO instead of waiting for one.
    const int fd = ::open(
        path.c_str(),
        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int e = errno;
        // ENXIO: a pipe nobody reads; ELOOP: a link; EISDIR: a folder.
        if (e == ENXIO || e == ELOOP || e == EISDIR) return "it is not a regular file";
        return std::strerror(e);
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // A pipe that has a reader, or a device, can open without error, so the type is checked on the
    // open descriptor.
    if (::fstat(fd, &st) != 0) return std::strerror(errno);
    if (!S_ISREG(st.st_mode)) return "it is not a regular file";
    // One write may take only part of the line; the part taken is cut off and the rest goes round
    // again.
    while (!line.empty()) {
        const ssize_t n = ::write(fd, line.data(), line.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::strerror(errno);
        }
        line.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

AnalyticsSdk::AnalyticsSdk() {
    // The hooks die with the engine, before its services, so `this` outlives the hook.
    Engine::Get().AddHook(FramePhase::AfterRoutines, [this] { AnswerDueChecks(); });
}

AnalyticsSdk& AnalyticsSdk::Get() {
    return Engine::Get().GetService<AnalyticsSdk>();
}

void AnalyticsSdk::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) {
    ++dependencyChecks_;
    // With a delay of 1, a check asked for on frame 10 is due on frame 11, so the hook passes over
    // it on frame 10.
    pending_.push_back({Time::frameCount() + answerDelayFrames_, std::move(onDone)});
}

void AnalyticsSdk::AnswerDueChecks() {
    if (pending_.empty()) return;
    const std::int64_t frame = Time::frameCount();
    std::vector<PendingCheck> due;
    // Due checks leave pending_ before callbacks run, since a callback may ask for another check
    // and so change the vector being walked.
    std::erase_if(pending_, [&](PendingCheck& check) {
        if (check.dueFrame > frame) return false;
        due.push_back(std::move(check));
        return true;
    });
    // status_ is read here, not at the request, so a status set in between is the one delivered.
    for (PendingCheck& check : due)
        if (check.onDone) check.onDone(status_);
}

const std::string& AnalyticsSdk::DefaultInstance() {
    static const std::string name(kDefaultAppName);
    hasDefaultInstance_ = true;
    return name;
}

void AnalyticsSdk::SetAnalyticsCollectionEnabled(bool enabled) {
    collectionEnabled_ = enabled;
}

void AnalyticsSdk::LogEvent(std::string_view name) {
    Record(name, false, {});
}

void AnalyticsSdk::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
    Record(name, true, parameters);
}

void AnalyticsSdk::SetUserProperty(std::string_view name, std::string_view value) {
    if (!collectionEnabled_) return;
    userProperties_[std::string(name)] = std::string(value);
}

std::filesystem::path AnalyticsSdk::EventFilePath() const {
    return std::filesystem::path(Application::persistentDataPath()) / "analytics_events.jsonl";
}

void AnalyticsSdk::Record(std::string_view name, bool withParameters,
                          std::span<const AnalyticsParameter> parameters) {
    if (!collectionEnabled_) {
        Log::Info("[AnalyticsSdk] collection disabled, dropped " + std::string(name));
        return;
    }
    AnalyticsSdkEvent event{std::string(name),
                            withParameters,
                            {parameters.begin(), parameters.end()},
                            Time::frameCount()};

    std::string line = "[AnalyticsSdk] " + event.name;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : event.parameters) {
        line += (&p == &event.parameters.front() ? " " : ", ") + p.name + "=" + ValueText(p.value);
        // The value keeps its own type in the JSON. For a repeated name the last value wins here,
        // while the log line shows each of them.
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    }
    Log::Info(line);

    nlohmann::ordered_json entry;
    entry["event"] = event.name;
    // An event logged by name alone has no such key; an empty span still writes an empty object.
    if (withParameters) entry["parameters"] = std::move(params);
    entry["frame"] = event.frame;
    // An indent of -1 keeps the object on one line and newlines in texts are escaped, so one event
    // is one line. Invalid UTF-8 is replaced, where the default handler would throw. An event
    // level_up with level 3 on frame 120 gives
    // {"event":"level_up","parameters":{"level":3},"frame":120}.
    const std::string problem =
        AppendLine(EventFilePath(),
                   entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n');
    // Reported once only, but the write is tried again for each later event.
    if (!problem.empty() && !fileWarned_) {
        fileWarned_ = true;
        Log::Error("[AnalyticsSdk] cannot write " + EventFilePath().string() + ": " + problem +
                   "; the session goes on without its analytics log");
    }
    events_.push_back(std::move(event));
}

}  // namespace engine
