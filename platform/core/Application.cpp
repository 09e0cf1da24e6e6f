/*
 * Gives static access to process-wide state kept in the current Engine. Quit only raises a flag;
 * the message goes out later, at the engine's end of frame, or at once through NotifyQuit. Both
 * paths test and set quitDelivered, so behaviours are told once per engine.
 */
#include "platform/core/Application.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"

namespace engine {

const std::string& Application::persistentDataPath() { return Engine::Get().persistentDataPath; }
void Application::SetPersistentDataPath(std::string path) {
    Engine::Get().persistentDataPath = std::move(path);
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
    // Set before the broadcast, so a handler that calls NotifyQuit again returns at once and
    // isQuitting is already true for it.
    e.quitDelivered = true;
    e.Broadcast("OnApplicationQuit", [](Behaviour& b) { b.OnApplicationQuit(); });
}

void Application::NotifyPause(bool paused) {
    Engine& e = Engine::Get();
    // Stored first, so handlers that ask isPaused see the new state. A repeated value is broadcast
    // again.
    e.paused = paused;
    e.Broadcast("OnApplicationPause", [paused](Behaviour& b) { b.OnApplicationPause(paused); });
}

bool Application::isPaused() { return Engine::Get().paused; }

}  // namespace engine
