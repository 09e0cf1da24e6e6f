/*
 * Steps the engine frame by frame and answers questions about the session from live scene objects
 * and captured log lines. Everything is static and works on the engine's global state, so Boot has
 * to run before Play, and each query describes the moment it is called. Play feeds due replay
 * events in ahead of each step and polls MainMenuShown to know when to wind down.
 */
#include "app/HeadlessRunner.h"

#include <cmath>
#include <string_view>

#include "app/Replay.h"
#include "content/Content.h"
#include "content/scenes/HudScene.h"
#include "content/scenes/MainMenuScene.h"
#include "game/Scripts/MainMenuManager.h"
#include "game/Scripts/UIManager.h"
#include "platform/core/Core.h"
#include "platform/services/ContentFolder.h"

namespace velbrook::app {

std::string HeadlessRunner::DefaultReplayPath() {
    return (engine::ContentFolder::DataFile("replays") / "car_level_1.json").string();
}

void HeadlessRunner::Boot(const std::string& dataDir) {
    engine::Engine::Get();
    // Set before the first scene loads, so code that runs during the load already sees this
    // folder.
    engine::Application::SetPersistentDataPath(dataDir);
    content::RegisterAll();
    content::Boot();
}

bool HeadlessRunner::SummaryShown() {
    engine::GameObject* go = engine::GameObject::Find(content::HudScene::UI_MANAGER);
    const UIManager* ui = go ? go->GetComponent<UIManager>() : nullptr;
    if (!ui) return false;
    auto shown = [](const engine::Ref<engine::GameObject>& screen) {
        return screen && screen->activeInHierarchy();
    };
    return shown(ui->_summaryScreen) || shown(ui->_summaryScreen_Korvan);
}

int HeadlessRunner::FramesFor(double seconds, double frameTime) {
    const double frames = std::round(seconds / frameTime);
    if (!(frames > 0)) return 0;  // NaN lands here too
    // Capped before the cast, because converting a double that doesn't fit an int is undefined. 2
    // s at 1/60 gives 120 frames; 86400 s at 0.0001 gives 864,000,000, still under the cap.
    if (frames >= MAX_FRAMES) return MAX_FRAMES;
    return static_cast<int>(frames);
}

std::vector<std::string> HeadlessRunner::SessionFailures() {
    // The save layer's and the scene loaders' own error lines.
    static constexpr std::string_view kFailures[] = {
        "SavePlayerData failed",
        "couldn't be loaded because it has not been added to the build settings",
        "Exception while building scene",
        "Level scene is not in build settings or cannot be loaded: ",
        "Failed to start loading additive level scene: ",
        "Loaded scene is invalid or not loaded: ",
    };
    std::vector<std::string> out;
    for (const engine::LogEntry& e : engine::Log::Captured()) {
        if (e.level != engine::LogLevel::Error) continue;
        for (std::string_view f : kFailures)
            if (e.text.find(f) != std::string::npos) {
                // Stops at the first match, so an entry holding several of the texts is listed
                // once.
                out.push_back(e.text);
                break;
            }
    }
    return out;
}

bool HeadlessRunner::MainMenuShown() {
    engine::GameObject* go = engine::GameObject::Find(content::MainMenuScene::MANAGER);
    const MainMenuManager* menu = go ? go->GetComponent<MainMenuManager>() : nullptr;
    return menu && menu->_mainMenuScreen && menu->_mainMenuScreen->activeInHierarchy();
}

int HeadlessRunner::Play(int frames, double frameTime, ReplayPlayer* replay,
                         const std::function<void(int played)>& afterFrame) {
    // Rounded to whole frames: 60 at 1/60 s. menuFrames stays -1 until the menu shows, then counts
    // from 0, so exactly 60 more frames play and the 61st pass breaks out.
    const int afterMenu = static_cast<int>(AFTER_MAIN_MENU_SECONDS / frameTime + 0.5);
    int menuFrames = -1;
    int played = 0;
    while (played < frames && !engine::Application::isQuitting()) {
        if (menuFrames >= 0 && ++menuFrames > afterMenu) break;
        // Input goes in before the step, so an event at 0 s reaches the very first frame. The time
        // is a product, not a running sum, so rounding errors don't pile up over a long session.
        if (replay) replay->ApplyUntil(played * frameTime);
        engine::Engine::Get().Step(static_cast<float>(frameTime));
        ++played;
        if (afterFrame) afterFrame(played);
        // A replay still holding events is still playing the session, whatever screen shows.
        const bool replayDone = !replay || replay->finished();
        if (menuFrames < 0 && replayDone && MainMenuShown()) menuFrames = 0;
    }
    return played;
}

}  // namespace velbrook::app
