/*
 * Builds and registers the environment scenes. Register walks the table in Defs and gives the
 * scene manager one callback per entry, which runs Build with that entry. Build creates the level
 * folders, the manager that points at them, the ground, the boundary walls, the camera and a
 * decorated ring road. All the geometry is derived from the entry's ground size and centred on the
 * origin, so a new environment needs just a new table row.
 */
#include "content/scenes/EnvironmentScenes.h"

#include <cmath>
#include <string>

#include "content/common/Objects.h"
#include "content/levels/AmbientObjects.h"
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
    // The walls' centre line, one thickness in from the ground's edge. For a 400 m ground this is
    // 199, so a wall fills 198.5 to 199.5 and still stands on the ground, which ends at 200.
    const float half = def.groundSize * 0.5f - kBoundaryThickness;
    struct Side {
        const char* name;
        engine::Vector3 at;
        engine::Vector3 size;
    };
    // Each wall is as long as the ground, so neighbours overlap at the corners and leave no gap.
    // Centring them at half their height puts their feet at y = 0.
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

// A ring road well outside the levels and inside the boundary: traffic rides it, trees and
// lamps line it. Nothing on it is solid.
constexpr float kOuterRoadInset = 25.0f;
// Also sets how far the trees and lamps stand from the centre line, so widening the road moves
// them outwards with it.
constexpr float kOuterRoadWidth = 8.0f;
constexpr float kTrafficSpeed = 9.0f;  // m/s

// Needs a ground well over 50 m wide: the centre line runs 25 m inside each edge, at 175 from the
// origin for a 400 m ground.
void BuildOuterRoad(const EnvironmentScenes::Def& def) {
    const float h = def.groundSize * 0.5f - kOuterRoadInset;
    // The first corner is repeated at the end to close the loop; the strips below also rely on it,
    // as side 3 reads the fifth point.
    const std::vector<engine::Vector3> ring{{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, {-h, 0, -h}};
    engine::GameObject* road = Objects::Create("OuterRoad");
    for (int side = 0; side < 4; ++side) {
        const engine::Vector3 a = ring[static_cast<size_t>(side)];
        const engine::Vector3 b = ring[static_cast<size_t>(side) + 1];
        // Placed at the middle of its side and raised 5 mm, so that its surface doesn't coincide
        // with the ground's top at y = 0.
        engine::GameObject* strip = Objects::Create("OuterRoad_" + std::to_string(side), road, (a + b) * 0.5f + engine::Vector3{0, 0.005f, 0});
        const bool alongX = std::fabs(b.x - a.x) > 0.0f;
        // Lengthened by one road width, half at each end, so that two strips meeting at a corner
        // cover its whole square. With h = 175 a strip is 358 long.
        strip->transform()->SetLocalScale({alongX ? 2 * h + kOuterRoadWidth : kOuterRoadWidth, 1.0f,
                                           alongX ? kOuterRoadWidth : 2 * h + kOuterRoadWidth});
        Objects::AddMesh(strip, "RoadStrip", "Asphalt");
    }

    // The ring is four sides of 2 * h, so 8 * h is its length: 1400 m for h = 175, or about 156 s
    // a lap at 9 m/s.
    const float lap = 8.0f * h / kTrafficSpeed;
    const char* looks[] = {"ParkedCar", "ServiceVan", "Barrel"};
    for (int i = 0; i < 3; ++i) {
        AmbientObjects::SplineRiderDef rider;
        rider.name = "Traffic_" + std::to_string(i + 1);
        rider.points = ring;
        rider.duration = lap;
        rider.rideMin = 6.0f;
        rider.rideMax = 14.0f;
        rider.pauseMin = 1.0f;
        rider.pauseMax = 3.0f;
        rider.material = looks[i];
        // Starts at 0, 1/3 and 2/3 of the lap, so the three riders don't begin on top of each
        // other.
        rider.start = static_cast<float>(i) / 3.0f;
        AmbientObjects::SplineRider(rider);
    }

    AmbientObjects::DecorationDef trees;
    trees.name = "OuterRoad_Trees";
    trees.points = ring;
    trees.items = {"Tree", "Bush", "Tree"};
    trees.spacingMin = 10.0f;
    trees.spacingMax = 16.0f;
    // The character code of the name's first letter, 49 for "1", so an environment keeps its seed
    // from run to run and the four differ. Names sharing a first letter would share a seed.
    trees.seed = static_cast<std::uint32_t>(def.name.empty() ? 0 : def.name[0]);
    trees.sideOffset = -(kOuterRoadWidth * 0.5f + 4.0f);  // outside the ring
    AmbientObjects::Decoration(trees);

    AmbientObjects::DecorationDef lamps;
    lamps.name = "OuterRoad_Lamps";
    lamps.points = ring;
    lamps.items = {"LampPost", "LampPost", "Bench"};
    lamps.spacingMin = lamps.spacingMax = 25.0f;
    // Positive offsets go to the left of travel, which is inwards because the ring's first side
    // runs towards +X along the -Z edge. Reversing the point order would swap trees and lamps.
    lamps.sideOffset = kOuterRoadWidth * 0.5f + 1.5f;  // inside
    AmbientObjects::Decoration(lamps);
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

// Expects a def with a usable ground size; nothing here checks it.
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
    // EnvironmentCamera looks up the Camera on its own object in Awake, so the Camera is added
    // before it.
    camera->AddComponent<EnvironmentCamera>();

    BuildOuterRoad(def);
}

// The callback captures its own copy of the def, so it doesn't depend on the loop's reference when
// the scene is built later.
void EnvironmentScenes::Register() {
    for (const Def& def : Defs())
        engine::SceneManager::Register(def.name, [def] { Build(def); });
}

}  // namespace velbrook::content
