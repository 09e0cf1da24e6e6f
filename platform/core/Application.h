#pragma once

#include <string>
#include <vector>

namespace engine {

/// Process-level facts and notifications.
class Application {
public:
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);

    /// The file in the persistent folder that a launch locks; it holds no data.
    static constexpr const char* LOCK_FILE = ".velbrook.lock";
    enum class FolderLock { Held, InUse, Failed };
    /// Takes an exclusive lock on LOCK_FILE in `folder` (which must exist) and holds it until
    /// the process ends, so that no second launch reads or writes the folder meanwhile; call it
    /// before anything touches the folder. InUse when another process holds it; Failed, with
    /// `error` naming the lock file, when that can't be opened as a regular file (a link, a
    /// pipe or a folder there is refused, never followed or waited on). A second call lets go
    /// of the folder held before.
    static FolderLock LockPersistentDataFolder(const std::string& folder, std::string* error);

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
