/*
 * Registers the builder of the start scene, which makes the analytics starter and the splash and
 * connects the start manager to a transition.
 */
#include "content/scenes/FirstScene.h"

#include "content/common/Objects.h"
#include "content/scenes/SceneNames.h"
#include "content/scenes/SceneTransitions.h"
#include "game/Scripts/AnalyticsServiceStarter.h"
#include "game/Scripts/Small/StartSceneManager.h"
#include "platform/ui/Image.h"

namespace velbrook::content {

void FirstScene::Register() {
    engine::SceneManager::Register(SceneNames::FIRST, [] {
        // Keeps itself across scene loads, so queued events go out once its service is ready.
        Objects::Create("AnalyticsServiceStarter")->AddComponent<AnalyticsServiceStarter>();
        auto* splash = Objects::Create("Splash")->AddComponent<engine::Image>();
        splash->SetSprite(engine::Sprite::Create("Splash_Logo"));

        // The destination is set before the transition is handed over, and both happen within the
        // build, because the manager plays it as soon as it starts.
        engine::SceneTransition* transition = SceneTransitions::Create();
        transition->destinationScene = SceneNames::MAIN_MENU;
        Objects::Create("StartSceneManager")->AddComponent<StartSceneManager>()->_sceneTransition =
            transition;
    });
}

}  // namespace velbrook::content
