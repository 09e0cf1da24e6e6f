#include "content/scenes/EnvironmentScenes.h"

#include "content/common/Objects.h"
#include "content/scenes/EnvironmentCamera.h"
#include "game/Scripts/LevelManager.h"
#include "platform/render/Camera.h"

namespace velbrook::content {

namespace {

constexpr float kBoundaryHeight = 3.0f;
constexpr float kBoundaryThickness = 1.0f;

void BuildBoundary(const EnvironmentScenes::Def& def) {
    // Outside the playable area but inside the ground, so a vehicle can't drive off the edge.
    engine::GameObject* boundary = Objects::Create("Boundary");
    const float half = def.groundSize * 0.5f - kBoundaryThickness;
    struct Side {
        const char* name;
        engine::Vector3 at;
        engine::Vector3 size;
    };
    const Side sides[] = {
        {"Boundary_North", {0, kBoundaryHeight * 0.5f, half}, {def.groundSize, kBoundaryHeight, kBoundaryThickness}},
        {"Boundary_South", {0, kBoundaryHeight * 0.5f, -half}, {def.groundSize, kBoundaryHeight, kBoundaryThickness}},
        {"Boundary_East", {half, kBoundaryHeight * 0.5f, 0}, {kBoundaryThickness, kBoundaryHeight, def.groundSize}},
        {"Boundary_West", {-half, kBoundaryHeight * 0.5f, 0}, {kBoundaryThickness, kBoundaryHeight, def.groundSize}},
    };
    for (const Side& s : sides) {
        engine::GameObject* wall = Objects::Create(s.name, boundary, s.at);
        Objects::AddBox(wall, s.size);
        Objects::AddMesh(wall, "Wall", "Concrete");
    }
}

}  // namespace

const std::vector<EnvironmentScenes::Def>& EnvironmentScenes::Defs() {
    // The default level of each is the first car level played there, so the scene opened on
    // its own shows a level that fits it.
    static const std::vector<Def> defs{
        {"1", 400.0f, "Asphalt", 1, 1, {0, 30, -40}, {35, 0, 0}},
        {"2", 320.0f, "Concrete", 1, 71, {0, 26, -36}, {35, 0, 0}},
        {"3", 480.0f, "Gravel", 1, 101, {0, 34, -44}, {38, 0, 0}},
        {"4", 360.0f, "Cobblestone", 1, 141, {0, 28, -38}, {36, 0, 0}},
    };
    return defs;
}

void EnvironmentScenes::Build(const Def& def) {
    engine::GameObject* levels = Objects::Create("Levels");
    engine::GameObject* design = Objects::Create("LevelsDesign");

    engine::GameObject* manager = Objects::Create("LevelManager");
    auto* lm = manager->AddComponent<LevelManager>();
    lm->_currentLevelMode = def.defaultMode;
    lm->_currentLevel = def.defaultLevel;
    lm->_levelsFolder = levels->transform();
    lm->_levelsDesignFolder = design->transform();

    // Its top at y = 0: the layouts place everything on that plane.
    engine::GameObject* ground = Objects::Create("Ground", nullptr, {0, -0.5f, 0});
    ground->SetTag("Road");
    Objects::AddBox(ground, {def.groundSize, 1.0f, def.groundSize});
    Objects::AddMesh(ground, "Ground_" + def.name, def.groundMaterial);
    BuildBoundary(def);

    engine::GameObject* camera = Objects::Create("Main Camera", nullptr, def.cameraPosition, def.cameraEuler);
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<EnvironmentCamera>();
}

void EnvironmentScenes::Register() {
    for (const Def& def : Defs())
        engine::SceneManager::Register(def.name, [def] { Build(def); });
}

}  // namespace velbrook::content
