#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

/// The debug log: information, warning and error lines. Every line goes to the console (when
/// enabled) and to a capture that tests and the headless runner read.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static const std::vector<LogEntry>& Captured();
    static void ClearCapture();
    /// Number of captured lines of the level that contain `fragment`.
    static int Count(LogLevel level, std::string_view fragment = {});
    static bool Contains(std::string_view fragment);

    static void SetConsoleEnabled(bool enabled);
    static bool consoleEnabled();
    /// Extra receiver of every line (the headless runner's printer); empty to remove.
    static void SetSink(std::function<void(const LogEntry&)> sink);

    static std::string_view LevelName(LogLevel level);
};

}  // namespace engine
