/*
 * Registers the builder of the loading scene, which hangs a logo and a framed progress bar under
 * one backdrop object. Once the bar exists, the builder looks through the scene transitions and
 * gives the bar to one that is already playing and names this scene as its loading scene. From
 * then on that transition moves the bar.
 */
#include "content/scenes/LoadingScene.h"

#include "content/common/Objects.h"
#include "content/scenes/SceneNames.h"
#include "platform/feedback/SceneTransition.h"
#include "platform/ui/Image.h"

namespace velbrook::content {

namespace {

engine::Image* AddImage(engine::GameObject* go, const char* sprite, const engine::Color& color) {
    auto* image = go->AddComponent<engine::Image>();
    image->SetSprite(engine::Sprite::Create(sprite));
    image->SetColor(color);
    return image;
}

}  // namespace

void LoadingScene::Register() {
    engine::SceneManager::Register(SceneNames::LOADING, [] {
        engine::GameObject* screen = Objects::Create("LoadingScreen");
        AddImage(screen, "LoadingScreen_Backdrop", {0.05f, 0.06f, 0.08f, 1.0f});
        AddImage(Objects::Create("Logo", screen, {0, 120, 0}), "Splash_Logo", engine::Color::white());
        engine::GameObject* frame = Objects::Create("ProgressBarFrame", screen, {0, -300, 0});
        AddImage(frame, "LoadingScreen_BarFrame", {1, 1, 1, 0.25f});
        engine::Image* bar = AddImage(Objects::Create("ProgressBar", frame), "LoadingScreen_Bar",
                                      {0.98f, 0.76f, 0.12f, 1.0f});
        // The bar starts empty. Nothing in this builder fills it later, so without a matching
        // transition below it stays at zero.
        bar->SetFillAmount(0.0f);

        // The screen is brought up by a transition that is already playing; it drives this bar.
        for (auto* transition : engine::FindObjectsOfType<engine::SceneTransition>(true))
            if (transition->IsPlaying() && transition->loadingSceneName == SceneNames::LOADING)
                transition->progressBar = bar;
    });
}

}  // namespace velbrook::content
