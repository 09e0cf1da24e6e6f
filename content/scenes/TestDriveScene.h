#pragma once

#include "platform/core/Core.h"

namespace velbrook::content {

/// The scene "TestDrive": an open yard with the garage's test vehicle, steering, pedals,
/// forward and reverse, and a button back to the menu.
class TestDriveScene {
public:
    TestDriveScene() = delete;

    static constexpr const char* NAME = "TestDrive";
    static constexpr int VEHICLES = 15;

    static void Register();
    static void Build();
};

/// Places "Prefabs/" followed by the record's test vehicle (0 when that is no garage vehicle)
/// at its own pose, then tells the loading screen the scene is ready, as the level's spawner
/// does.
class TestDriveSpawner : public engine::Behaviour {
public:
    void Start() override;

    engine::Ref<engine::GameObject> _spawned;

private:
    engine::Routine Spawn();
};

}  // namespace velbrook::content
