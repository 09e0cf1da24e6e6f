#pragma once

#include "platform/core/Core.h"
#include "platform/feedback/SceneTransition.h"

namespace velbrook {

/// The first scene's starter: plays its transition to the main menu.
class StartSceneManager : public engine::Behaviour {
public:
    void Start() override;

    engine::Ref<engine::SceneTransition> _sceneTransition;  // scene data
};

}  // namespace velbrook
