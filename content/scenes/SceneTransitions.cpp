/*
 * Assembles a scene transition with its timings, loading scene and fader in place, leaving only
 * the destination scene for the caller to set before playing it.
 */
#include "content/scenes/SceneTransitions.h"

#include "content/common/Objects.h"
#include "content/scenes/SceneNames.h"
#include "platform/ui/Image.h"

namespace velbrook::content {

engine::SceneTransition* SceneTransitions::Create(const std::string& name) {
    engine::GameObject* root = Objects::Create(name);
    auto* transition = root->AddComponent<engine::SceneTransition>();
    transition->loadingSceneName = SceneNames::LOADING;
    transition->fadeInDuration = FADE_SECONDS;
    transition->fadeOutDuration = FADE_SECONDS;
    transition->animateProgressBar = true;
    transition->progressBarSpeed = BAR_SPEED;

    // Under the transition, so that it travels with it across the change.
    engine::GameObject* fader = Objects::Create("Fader", root);
    auto* image = fader->AddComponent<engine::Image>();
    // Black is the colour faded to, and zero alpha keeps the fader from covering the scene before
    // a fade begins.
    image->SetColor(engine::Color::black().WithAlpha(0.0f));
    transition->fader = image;
    return transition;
}

}  // namespace velbrook::content
