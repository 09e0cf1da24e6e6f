/*
 * Forwards application settings and state to the current Engine, and keeps an exclusive lock on
 * the data folder for the process. Quitting takes two steps: Quit records a request, and
 * NotifyQuit later marks it delivered and tells the behaviours. Pausing goes through NotifyPause,
 * which stores the state and broadcasts it.
 */
#include "platform/core/Application.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"

namespace engine {

const std::string& Application::persistentDataPath() { return Engine::Get().persistentDataPath; }
void Application::SetPersistentDataPath(std::string path) {
    Engine::Get().persistentDataPath = std::move(path);
}

namespace {

// The lock lives with the process, not with an engine: Engine::Reset must not let go of it.
int& HeldLockFd() {
    static int fd = -1;
    return fd;
}

}  // namespace

Application::FolderLock Application::LockPersistentDataFolder(const std::string& folder,
                                                              std::string* error) {
    // An earlier lock is released first. flock treats a second open of the same file as a rival,
    // so locking the same folder again would otherwise report InUse.
    if (int& held = HeldLockFd(); held >= 0) {
        ::close(held);
        held = -1;
    }
    const std::string path = (std::filesystem::path(folder) / LOCK_FILE).string();
    auto fail = [&](const std::string& why) {
        if (error) *error = "the lock file '" + path + "' " + why;
        return FolderLock::Failed;
    };
    // Read-only is enough for flock; O_NOFOLLOW and O_NONBLOCK keep a link from redirecting
    // the open and a pipe from holding it.
    const int fd = ::open(
        path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int e = errno;
        // O_NOFOLLOW reports a symbolic link as ELOOP, and a directory opened with O_CREAT gives
        // EISDIR.
        if (e == ELOOP || e == EISDIR) return fail("is not a regular file");
        return fail(std::string("can't be opened: ") + std::strerror(e));
    }
    struct stat st {};
    // Checks the opened descriptor, not the path, so the answer is about the very file that gets
    // locked.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("is not a regular file");
    }
    int rc;
    // LOCK_NB returns at once when another holder exists; a signal only causes a retry.
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) return FolderLock::InUse;
        return fail(std::string("can't be locked: ") + std::strerror(e));
    }
    // The descriptor stays open on purpose, since closing it would drop the lock.
    HeldLockFd() = fd;
    return FolderLock::Held;
}

const std::string& Application::version() { return Engine::Get().version; }
void Application::SetVersion(std::string version) { Engine::Get().version = std::move(version); }
int Application::targetFrameRate() { return Engine::Get().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Engine::Get().targetFrameRate = fps; }
const std::string& Application::systemLanguage() { return Engine::Get().systemLanguage; }
void Application::SetSystemLanguage(std::string language) {
    Engine::Get().systemLanguage = std::move(language);
}

void Application::OpenURL(std::string url) { Engine::Get().openedUrls.push_back(std::move(url)); }
const std::vector<std::string>& Application::openedUrls() { return Engine::Get().openedUrls; }

void Application::Quit() { Engine::Get().quitRequested = true; }
bool Application::isQuitting() { return Engine::Get().quitDelivered; }

void Application::NotifyQuit() {
    Engine& e = Engine::Get();
    if (e.quitDelivered) return;
    // Set before the broadcast, so handlers see isQuitting() as true and a nested call returns at
    // once.
    e.quitDelivered = true;
    e.Broadcast("OnApplicationQuit", [](Behaviour& b) { b.OnApplicationQuit(); });
}

void Application::NotifyPause(bool paused) {
    Engine& e = Engine::Get();
    e.paused = paused;
    e.Broadcast("OnApplicationPause", [paused](Behaviour& b) { b.OnApplicationPause(paused); });
}

bool Application::isPaused() { return Engine::Get().paused; }

}  // namespace engine
