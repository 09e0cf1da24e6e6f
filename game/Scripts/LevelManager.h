#pragma once

#include <vector>

#include "platform/core/Core.h"

namespace velbrook {

/// The environment scene's level loader: reads the chosen mode and level from the player
/// record, loads the level scene and the HUD scene additively, moves the level's objects under
/// the levels folder and reports progress to the loading screen.
class LevelManager : public engine::Behaviour {
public:
    enum class LevelType { Normal = 0, Trailer = 1, Truck = 2, Bus = 3, FreeDrive = 4 };

    LevelType _levelType = LevelType::Normal;
    bool _dontLoadLevel = false;
    bool _screenshotMode = false;
    engine::Ref<engine::GameObject> _screenshotCamera;
    int _currentLevelMode = 1;
    int _currentLevel = 0;
    engine::Ref<engine::Transform> _levelsFolder;
    engine::Ref<engine::Transform> _levelsDesignFolder;
    std::vector<engine::Ref<engine::GameObject>> _levels;

    void Awake() override;
    /// Loads "Level_<enviro>_<id>" and then "IngameUI", writing LoadingScreenState as it goes.
    engine::Routine LoadLevel(int enviro, int id);

private:
    /// A level that cannot be loaded leaves the player in the menu, not behind the loading screen.
    void ReturnToMainMenu();
    void RunScreenshotMode();
    engine::Routine CaptureLevels();
};

}  // namespace velbrook
