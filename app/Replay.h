#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace velbrook::app {

/// Recorded input for a headless session: what the player touches, at what time.
///
/// File (JSON): {"description": "...", "events": [ {"at": seconds, ...}, ... ]} where each event
/// holds one of:
///   "press": "<object>"                 a button press (select, then click)
///   "slider": "<object>", "value": v    a finger on a slider, moved to v and held
///   "release": "<object>"               the finger lifts off that slider
///   "throttle" / "brake" / "steering" / "handbrake": v   the driving input, set directly
/// Times are seconds since the session started; events at the same time apply in file order.
struct ReplayEvent {
    enum class Kind { Press, Slider, Release, Throttle, Brake, Steering, Handbrake };
    double at = 0.0;
    Kind kind = Kind::Press;
    std::string target;
    float value = 0.0f;
};

struct Replay {
    std::string description;
    std::vector<ReplayEvent> events;  ///< sorted by time, stable

    /// Largest replay file read; anything bigger (or endless, like a device) is refused unread.
    static constexpr size_t MAX_FILE_BYTES = 4 * 1024 * 1024;

    /// Reads a replay file. On failure returns nothing and puts the reason in `error`.
    static std::optional<Replay> Load(const std::string& path, std::string* error);
    static std::optional<Replay> Parse(const std::string& text, std::string* error);
};

/// Applies a replay's events as their times come.
class ReplayPlayer {
public:
    explicit ReplayPlayer(Replay replay) : replay_(std::move(replay)) {}

    /// Applies every event due by `now`. A target that can't be found is logged as a warning
    /// and skipped, so one stale name doesn't end the session.
    void ApplyUntil(double now);
    bool finished() const { return next_ >= replay_.events.size(); }
    /// Events not applied yet.
    size_t remaining() const { return replay_.events.size() - next_; }
    const Replay& replay() const { return replay_; }

private:
    void Apply(const ReplayEvent& e);

    Replay replay_;
    size_t next_ = 0;
};

}  // namespace velbrook::app
