/*
 * Fans each log line out to an in-memory capture, the console and an optional sink. Info, Warning
 * and Error all end in Write, which works on one process-wide state. Count and Contains scan the
 * capture, which keeps growing until ClearCapture empties it.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    std::vector<LogEntry> captured;
    bool console = true;
    std::function<void(const LogEntry&)> sink;
};
// Function-local static, so the state is built on first use and logging already works while other
// globals are still being constructed.
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

std::string_view Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "Info";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::function<void(const LogEntry&)> sink;
    LogEntry entry{level, std::string(text)};
    {
        std::lock_guard lock(s.mutex);
        s.captured.push_back(entry);
        // The sink is copied under the lock and called after its release: std::mutex is not
        // recursive, so a sink that logs or replaces itself would otherwise deadlock.
        sink = s.sink;
        if (s.console) {
            std::FILE* out = level == LogLevel::Info ? stdout : stderr;
            // The text need not end in a null character, hence the explicit length; LevelName
            // returns literals, which do.
            std::fprintf(out, "[%s] %.*s\n", LevelName(level).data(), static_cast<int>(text.size()),
                         text.data());
        }
    }
    if (sink) sink(entry);
}

const std::vector<LogEntry>& Log::Captured() { return State().captured; }

void Log::ClearCapture() {
    std::lock_guard lock(State().mutex);
    State().captured.clear();
}

int Log::Count(LogLevel level, std::string_view fragment) {
    int n = 0;
    for (const auto& e : State().captured)
        if (e.level == level && e.text.find(fragment) != std::string::npos) ++n;
    return n;
}

bool Log::Contains(std::string_view fragment) {
    for (const auto& e : State().captured)
        if (e.text.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().console = enabled;
}

bool Log::consoleEnabled() { return State().console; }

void Log::SetSink(std::function<void(const LogEntry&)> sink) {
    std::lock_guard lock(State().mutex);
    State().sink = std::move(sink);
}

}  // namespace engine
