#pragma once

#include <string>
#include <vector>

namespace engine {

/// Process-level facts and notifications.
class Application {
public:
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    static const std::string& version();
    static void SetVersion(std::string version);
    /// -1 means the platform default.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    /// The system language by name ("English", "German", ...).
    static const std::string& systemLanguage();
    static void SetSystemLanguage(std::string language);

    /// Recorded, not opened: no browser here.
    static void OpenURL(std::string url);
    static const std::vector<std::string>& openedUrls();

    /// Asks to quit: at the end of the frame every behaviour gets OnApplicationQuit once and
    /// isQuitting becomes true; the runner then stops.
    static void Quit();
    static bool isQuitting();
    /// Delivers OnApplicationQuit to every behaviour now (once per process run).
    static void NotifyQuit();
    /// Delivers OnApplicationPause(paused) to every behaviour now.
    static void NotifyPause(bool paused);
    static bool isPaused();
};

}  // namespace engine
