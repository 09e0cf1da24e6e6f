#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "content/scenes/EnvironmentScenes.h"
#include "game/Scripts/AnalyticsServiceStarter.h"
#include "game/Scripts/FEAnalytics.h"
#include "content/templates/PlateTemplates.h"
#include "game/Scripts/LevelManager.h"
#include "game/Scripts/LevelRules.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Camera.h"
#include "platform/services/AnalyticsSdk.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/CameraSwitcher.h"
#include "platform/vehicle/OrbitCameraRig.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/content/ContentFixture.h"

using namespace engine;

namespace content_test {
namespace {

class ContentScenesTest : public ContentFixture {};

// Compares whole names, so "Level_1_150" in the list does not stand in for a missing "Level_1_1".
bool Has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

TEST_F(ContentScenesTest, RegistersTheGamesScenesAndTemplatesFirstSceneFirst) {
    // Checked before a scene is loaded, so a line found here comes from the registration itself.
    EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
    EXPECT_TRUE(UnexpectedWarnings().empty()) << Joined(UnexpectedWarnings());
    std::vector<std::string> scenes = SceneNames();
    ASSERT_FALSE(scenes.empty());
    // The position counts, not just the presence: SceneNames keeps the order of the engine's build
    // settings, and the game's first scene has to lead it.
    EXPECT_EQ(scenes.front(), "Start");
    for (const char* s : {"Loading", "IngameUI", "1", "2", "3", "4", "Level_1_1", "Level_1_2", "Level_1_3",
                          "Level_1_4", "Level_1_5", "Level_1_71", "Level_1_150"})
        EXPECT_TRUE(Has(scenes, s)) << s;

    std::vector<std::string> templates = TemplatePaths();
    // Vehicle templates are numbered from 0, so the paths run from "Prefabs/0" to "Prefabs/14";
    // the plates run from 0 to 19 in the same way.
    for (int v = 0; v < 15; ++v) EXPECT_TRUE(Has(templates, "Prefabs/" + std::to_string(v))) << v;
    for (int p = 0; p < 20; ++p)
        EXPECT_TRUE(Has(templates, "Customization/Plates/Plates_" + std::to_string(p))) << p;
}

// The registered scenes in groups, one test each, so that ctest spreads them over the cores:
// the level scenes of each kind, those of the kinds the menu plays in several environments one
// group per environment, and every other scene together.
struct SceneGroup {
    std::string name;
    int mode = 0;         ///< 0: the others
    int environment = 0;  ///< 0: every level of the mode
};
void PrintTo(const SceneGroup& group, std::ostream* os) { *os << group.name; }

std::vector<SceneGroup> SceneGroups() {
    std::vector<SceneGroup> groups;
    for (const LevelKind& kind : kLevelKinds) {
        std::set<int> environments;
        for (int n = 1; n <= kind.levels; ++n) environments.insert(velbrook::EnvironmentOfLevel(kind.mode, n));
        environments.erase(0);
        if (environments.empty()) groups.push_back({kind.name, kind.mode, 0});
        for (int e : environments)
            groups.push_back({std::string(kind.name) + "_in_" + std::to_string(e), kind.mode, e});
    }
    groups.push_back({"others"});
    return groups;
}

bool InGroup(const std::string& scene, const SceneGroup& group) {
    if (group.mode == 0) {
        const std::vector<SceneGroup> groups = SceneGroups();
        return std::none_of(groups.begin(), groups.end(),
                            [&](const SceneGroup& g) { return g.mode != 0 && InGroup(scene, g); });
    }
    int mode = 0, level = 0;
    char end = 0;
    if (std::sscanf(scene.c_str(), "Level_%d_%d%c", &mode, &level, &end) != 2 || mode != group.mode) return false;
    return group.environment == 0 || velbrook::EnvironmentOfLevel(mode, level) == group.environment;
}

class SceneSweepTest : public ContentFixture, public testing::WithParamInterface<SceneGroup> {};

TEST_P(SceneSweepTest, EveryRegisteredSceneLoadsWithoutErrorLines) {
    std::vector<std::string> scenes = SceneNames();
    std::erase_if(scenes, [](const std::string& scene) { return !InGroup(scene, GetParam()); });
    ASSERT_FALSE(scenes.empty());
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        FreshEngine();
        SceneManager::LoadScene(scene);
        Step(240);
        // The first scene hands over to the menu at once, and a fresh profile's menu goes on
        // into car level 1; every other scene stays.
        EXPECT_TRUE(SceneManager::GetSceneByName(scene).isLoaded() || scene == "Start" || scene == "MainMenu");
        EXPECT_TRUE(UnexpectedErrors().empty()) << Joined(UnexpectedErrors());
        EXPECT_TRUE(UnexpectedWarnings().empty()) << Joined(UnexpectedWarnings());
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, SceneSweepTest, testing::ValuesIn(SceneGroups()),
                         [](const testing::TestParamInfo<SceneGroup>& info) { return info.param.name; });

TEST_F(ContentScenesTest, TheFirstSceneGoesToTheMenuBehindTheLoadingScreen) {
    SceneManager::LoadScene("Start");
    Step(2);
    SceneTransition* transition = FindObjectOfType<SceneTransition>();
    ASSERT_NE(transition, nullptr);
    ASSERT_TRUE(transition->IsPlaying());
    EXPECT_EQ(transition->destinationScene, "MainMenu");
    // The transition is destroyed at the end of its run. The Ref then reads as null, which is what
    // the wait below relies on; the raw pointer would not show it.
    Ref<SceneTransition> playing = transition;

    // The bar is an object of the loading scene, so it can be looked up only once that scene is
    // in.
    ASSERT_TRUE(StepUntil([] { return SceneManager::GetSceneByName("Loading").isLoaded(); }));
    GameObject* bar = GameObject::Find("LoadingScreen/ProgressBarFrame/ProgressBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(playing->progressBar.get(), bar->GetComponent<Image>()) << "the screen's bar is the transition's";
    // Held as a Ref because the bar goes away with its scene while the wait below is still
    // running.
    Ref<Image> barImage = bar->GetComponent<Image>();
    float shown = 0.0f;
    bool menuShown = false;
    ASSERT_TRUE(StepUntil([&] {
        // Keeps the highest fill seen, as the bar is gone by the time the result is checked.
        if (barImage) shown = std::max(shown, barImage->fillAmount());
        // The menu is the active scene only for a while before car level 1 takes over, so having
        // seen it once is remembered.
        menuShown |= SceneManager::GetActiveScene().name() == "MainMenu";
        return !playing;
    })) << "the transition finished and went";
    EXPECT_FLOAT_EQ(shown, 1.0f) << "the bar filled before the screen closed";
    EXPECT_TRUE(menuShown);
    // A fresh profile's menu goes straight on into car level 1.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "1");
    EXPECT_FALSE(SceneManager::GetSceneByName("Start").isLoaded());
    EXPECT_FALSE(SceneManager::GetSceneByName("Loading").isLoaded());
    EXPECT_EQ(GameObject::Find("LoadingScreen"), nullptr);
    // Compares the whole list, so the route line has to appear exactly once and no other error
    // beside it.
    EXPECT_EQ(Lines(LogLevel::Error), std::vector<std::string>{"[Startup] Going to level 1"});

    // The first scene's analytics starter outlives it, with the service started.
    ASSERT_NE(velbrook::AnalyticsServiceStarter::Instance(), nullptr);
    EXPECT_TRUE(velbrook::FEAnalytics::IsAnalyticsServiceReady());
    // Still 1 after the start, the menu and the level, so the later scenes did not start the
    // service a second time.
    EXPECT_EQ(AnalyticsSdk::Get().dependencyChecks(), 1);
}

TEST_F(ContentScenesTest, TheEnvironmentCameraGivesWayToTheDrivenVehiclesViews) {
    SceneManager::LoadScene("1");
    Step(2);
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_EQ(Camera::main()->gameObject()->name(), "Main Camera") << "no vehicle yet";

    ASSERT_TRUE(StepUntil([] { return VehicleController::ActiveVehicle() != nullptr; }));
    Step(2);
    VehicleController* car = VehicleController::ActiveVehicle();
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_EQ(Camera::main()->gameObject()->name(), "Camera_Outside");
    EXPECT_NE(Camera::main()->GetComponent<OrbitCameraRig>(), nullptr);
    auto* switcher = car->GetComponentInChildren<CameraSwitcher>();
    ASSERT_EQ(switcher->insideCameras.size(), 1u);
    switcher->SetCamera(switcher->insideCameras[0]);
    Step();
    EXPECT_EQ(Camera::main()->gameObject()->name(), "Camera_Inside");
    EXPECT_TRUE(car->cameraInsideVehicle);

    Destroy(car->gameObject());
    Step(2);
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_EQ(Camera::main()->gameObject()->name(), "Main Camera") << "back when the vehicle is gone";
}

TEST_F(ContentScenesTest, EveryTemplateInstantiatesAndLivesThroughFrames) {
    SceneManager::LoadScene("1");
    Step();
    for (const std::string& path : TemplatePaths()) {
        SCOPED_TRACE(path);
        Prefab* prefab = Resources::Load(path);
        ASSERT_NE(prefab, nullptr);
        // All templates appear at the same place, so each is destroyed and a step is run before
        // the next one comes, or they would collide with each other.
        GameObject* go = Instantiate(prefab, {30, 0.1f, 30}, Quaternion::identity());
        ASSERT_NE(go, nullptr);
        Step(30);
        Destroy(go);
        Step();
    }
    // Read once after the loop, so the trace no longer names the template at fault; the joined log
    // lines have to tell.
    EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
    EXPECT_TRUE(UnexpectedWarnings().empty()) << Joined(UnexpectedWarnings());
}

// Each environment stands alone: its manager with both folders, a road ground of its own
// size and look, and a camera; its fallback level is the first car level played there.
TEST_F(ContentScenesTest, EveryEnvironmentHasItsManagerGroundAndCamera) {
    const auto& defs = velbrook::content::EnvironmentScenes::Defs();
    // Stops the test on another count, since the loop uses the same index for the four-element
    // array below.
    ASSERT_EQ(defs.size(), 4u);
    // In the order of the definitions: index 1 is the environment named "2", whose fallback has to
    // be car level 71.
    const int firstCarLevel[] = {1, 71, 101, 141};
    for (size_t i = 0; i < defs.size(); ++i) {
        const auto& def = defs[i];
        SCOPED_TRACE(def.name);
        FreshEngine();
        EXPECT_EQ(def.name, std::to_string(i + 1));
        EXPECT_EQ(def.defaultLevel, firstCarLevel[i]);
        SceneManager::LoadScene(def.name);
        Step();
        GameObject* manager = GameObject::Find("LevelManager");
        ASSERT_NE(manager, nullptr);
        auto* lm = manager->GetComponent<velbrook::LevelManager>();
        ASSERT_NE(lm, nullptr);
        EXPECT_TRUE(lm->_levelsFolder && lm->_levelsDesignFolder);
        GameObject* ground = GameObject::Find("Ground");
        ASSERT_NE(ground, nullptr);
        EXPECT_EQ(ground->tag(), "Road");
        // The collider is compared with the definition's own size, so the road a vehicle can stand
        // on matches what the environment declares.
        EXPECT_FLOAT_EQ(ground->GetComponent<BoxCollider>()->size().x, def.groundSize);
        EXPECT_EQ(ground->GetComponent<MeshFilter>()->sharedMesh()->name(), "Ground_" + def.name);
        EXPECT_NE(GameObject::Find("Main Camera"), nullptr);
        Step(60);
        EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
    }
}

TEST_F(ContentScenesTest, PlateTemplatesCarryTheirOwnMesh) {
    std::vector<std::string> meshes;
    for (int p = 0; p < velbrook::content::PlateTemplates::PLATE_COUNT; ++p) {
        GameObject* plate = Instantiate(Resources::Load(velbrook::content::PlateTemplates::PathOf(p)));
        ASSERT_NE(plate, nullptr);
        auto* filter = plate->GetComponent<MeshFilter>();
        ASSERT_NE(filter, nullptr);
        ASSERT_NE(filter->sharedMesh(), nullptr);
        meshes.push_back(filter->sharedMesh()->name());
    }
    // std::unique finds only neighbouring duplicates, so the names are sorted first. For A, B, A
    // the sorted list is A, A, B; unique then returns an end before the real one and the check
    // fails.
    std::sort(meshes.begin(), meshes.end());
    EXPECT_EQ(std::unique(meshes.begin(), meshes.end()), meshes.end()) << "one mesh per style";
}

}  // namespace
}  // namespace content_test
