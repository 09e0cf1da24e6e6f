// Car level 1 won by driving into its spot, through the HUD's own controls; every level of the
// parking modes won by its own vehicle set down in its spot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelLayoutFile.h"
#include "content/scenes/LevelScenes.h"
#include "content/scenes/HudScene.h"
#include "content/templates/VehicleCatalog.h"
#include "game/Scripts/LevelRules.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/Checkpoint.h"
#include "game/Scripts/Small/CheckpointManager.h"
#include "game/Scripts/Small/ParkingSpot.h"
#include "game/Scripts/UI/SliderPedals.h"
#include "game/Scripts/UIManager.h"
#include "game/Scripts/VehicleSpawner.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/Trailer.h"
#include "platform/vehicle/TrailerHitch.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/content/ContentFixture.h"

using namespace engine;
using velbrook::CheckpointManager;
using velbrook::ParkingSpot;
using velbrook::UIManager;
using velbrook::content::HudScene;
using velbrook::content::LevelBuilder;
using velbrook::content::LevelLayoutFile;
using velbrook::content::LevelScenes;
using velbrook::content::VehicleCatalog;

namespace content_test {
namespace {

// Adds one visibility helper to the content fixture. The hand-driven test, the scene check and the
// sweep fixture below all build on it, so a change here reaches every test in the suite.
class LevelWinTest : public ContentFixture {
protected:
    // Reads the object's own flag only, so an object switched on under a hidden parent still
    // counts as shown. An empty reference counts as not shown, which lets callers pass HUD fields
    // without checking them first.
    static bool Shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }
};

// Moves the car by gear slider and pedals alone, whereas the sweep further down places vehicles by
// moving their bodies. This is the test that covers the way from pedal input to a parked car.
TEST_F(LevelWinTest, CarLevelOneParkedInItsSpotTurnsGreenAndWinsTheLevel) {
    UIManager* ui = PlayFromMenu(1, 1, 1);
    ASSERT_NE(ui, nullptr);
    VehicleController* car = VehicleController::ActiveVehicle();
    ASSERT_NE(car, nullptr);
    GameObject* manager = GameObject::Find(LevelBuilder::SPOT_MANAGER_NAME);
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(manager->GetComponent<velbrook::CheckpointManager>(), nullptr) << "the HUD's lookup";
    auto* spot = FindObjectOfType<velbrook::ParkingSpot>();
    ASSERT_NE(spot, nullptr);
    // In this level the spot hangs directly under the manager. The check over all scenes at the
    // end asks only for the same root.
    EXPECT_EQ(spot->transform()->parent(), manager->transform());
    EXPECT_TRUE(spot->gameObject()->activeInHierarchy()) << "shown: the level has no checkpoints";
    EXPECT_TRUE(spot->_activated);
    ASSERT_TRUE(spot->_yellowColor && spot->_greenColor);
    EXPECT_TRUE(spot->_yellowColor->activeSelf());
    EXPECT_FALSE(spot->_greenColor->activeSelf());

    // D, straight ahead, off the throttle and onto the brake short of the bay.
    ui->_gearChangeSlider->SetValue(HudScene::SLIDER_DRIVE);
    velbrook::SliderPedals* throttle = Pedal("ThrottlePedal");
    velbrook::SliderPedals* brake = Pedal("BrakePedal");
    throttle->SetValue(0.4f);
    // The start heading runs along world z, so z alone tells how far the car has come. The limit
    // of 1200 steps turns a car that never moves into a failure instead of an endless loop.
    ASSERT_TRUE(StepUntil([&] { return car->transform()->position().z >= 7.5f; }, 1200));
    EXPECT_FALSE(spot->_parkedCorrectly) << "moving through the spot is no parking";
    PointerEventData finger;
    // The throttle is let go through the pointer event, as a lifted finger would do it, and before
    // the brake goes on, so that the two pedals do not work against each other.
    throttle->OnPointerUp(finger);
    brake->SetValue(0.5f);
    ASSERT_TRUE(StepUntil([&] { return spot->_parkedCorrectly; }, 300)) << "never turned green";
    EXPECT_LT(car->speed(), 0.05f);
    EXPECT_TRUE(spot->_greenColor->activeSelf()) << "painted green";
    EXPECT_FALSE(spot->_yellowColor->activeSelf());
    EXPECT_TRUE(Shown(ui->_countdownObject));
    // Taken right after the step that turned the spot green. The wait for the finish is measured
    // from here and has to last between 1.7 and 1.9 seconds.
    const float greenAt = Time::time();
    ASSERT_TRUE(StepUntil([&] { return ui->_levelFinished; }, 300));
    EXPECT_NEAR(Time::time() - greenAt, 1.8f, 0.1f) << "the countdown";
    EXPECT_EQ(ui->collisionCount, 0);
    // Kept before the result screens are clicked through, because the stored best time must equal
    // the timer as it stood at the finish.
    const float levelTime = ui->timer;
    EXPECT_GT(levelTime, 3.0f);

    // Clicks through whatever stands between the finish and the summary without fixing the order
    // of the screens. Twenty rounds of ten steps give it 200 steps at most, and a round that finds
    // no button just lets time pass.
    for (int i = 0; i < 20 && !Shown(ui->_summaryScreen); ++i) {
        std::string button = Shown(ui->_reviewQuestionPopup) ? "NoButton" : "ContinueButton";
        if (GameObject* go = GameObject::Find(button)) go->GetComponent<Button>()->Press();
        Step(10);
    }
    ASSERT_TRUE(Shown(ui->_summaryScreen));
    EXPECT_EQ(ui->_cashEarnedCount->text(), "550") << "vehicle 0 earns half of 1000 + 100";
    auto* record = velbrook::Singleton<velbrook::PlayerDataManager>::Instance();
    // The balance equals the single payout, so this also shows that the level was paid once and
    // that the record began without money.
    EXPECT_EQ(record->GetCurrentMoney(), 550);
    EXPECT_EQ(record->LevelsFinished(), 1);
    // The key is checked first, so that a time that was never stored fails here and not as a
    // puzzling difference between two numbers.
    ASSERT_TRUE(PlayerPrefs::HasKey("BestTime_1_1"));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BestTime_1_1"), levelTime);
    EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
}

// The win sweep: every level of the car, trailer, truck, bus and survival files, played from
// the menu with its own vehicle and won in its spot. One test per kind and environment the menu
// plays it in, so that ctest spreads them over the cores.
struct SweepShard {
    LevelKind kind;
    int environment;
};
// GoogleTest finds this by its name and the namespace of its argument, and uses it when it prints
// a parameter, for example "car in environment 1". It has to stay in the namespace of SweepShard.
inline void PrintTo(const SweepShard& shard, std::ostream* os) {
    *os << shard.kind.name << " in environment " << shard.environment;
}

// Looks a kind up by name at compile time, so the shard table can be constexpr. A misspelt name
// still compiles: it yields the kind "none", and the sweep would then look for a file called
// none.json.
constexpr LevelKind Kind(std::string_view name) {
    for (const LevelKind& kind : kLevelKinds)
        if (name == kind.name) return kind;
    return {"none", 0, 0};
}
// Each kind in every environment the menu plays it in (the sweep checks that none is left out).
constexpr SweepShard kSweepShards[] = {
    {Kind("car"), 1},      {Kind("car"), 2},      {Kind("car"), 3},      {Kind("car"), 4},
    {Kind("trailer"), 1},  {Kind("trailer"), 3},  {Kind("truck"), 3},    {Kind("bus"), 2},
    {Kind("bus"), 3},      {Kind("bus"), 4},      {Kind("survival"), 1}, {Kind("survival"), 2},
    {Kind("survival"), 3}, {Kind("survival"), 4},
};

/// How the menu launches a level of a kind: the record's mode and the environment.
struct Launch {
    int mode;
    int environment;
};
// For survival the mode comes from the level's place and not from the kind, whose own mode only
// marks it as survival. For the other kinds the mode is the kind's and the environment follows
// from the level number. The sweep uses the environment to pick its levels, and Win uses the mode
// to start them.
Launch LaunchOf(const LevelKind& kind, int level) {
    if (kind.mode == LevelBuilder::SURVIVAL_MODE) {
        const velbrook::SurvivalLevelPlace place = velbrook::SurvivalLevelOf(level);
        return {place.mode, place.enviro};
    }
    return {kind.mode, velbrook::EnvironmentOfLevel(kind.mode, level)};
}

// Gives the sweep its steps. Win starts a level, couples the trailer if there is one, measures the
// parking colliders, passes the checkpoints and parks. The order matters, since each step uses
// what the one before stored in the Rig.
class LevelWinSweepTest : public LevelWinTest, public testing::WithParamInterface<SweepShard> {
protected:
    /// The driven vehicle with the trailer on its hitch (trailer levels), moved as one.
    struct Rig {
        VehicleController* vehicle = nullptr;
        // Null means a vehicle on its own. MeasureParking and Move both branch on this, so it must
        // be set before the colliders are measured.
        Trailer* trailer = nullptr;
        /// The trailer's pose in the vehicle's frame, taken once it hangs on the hitch.
        Vector3 trailerAt;
        Quaternion trailerTurn;
        // The number of entries is later compared with the number of colliders the spot has
        // registered.
        std::vector<Collider*> parking;
        /// The box round the parking colliders, in the vehicle's frame.
        Bounds parkingBox;
    };

    // Yields null when the object is not in the scene, so callers assert on the result before
    // using it.
    static CheckpointManager* Manager() {
        GameObject* go = GameObject::Find(LevelBuilder::SPOT_MANAGER_NAME);
        return go ? go->GetComponent<CheckpointManager>() : nullptr;
    }

    /// The parking colliders of the rig and the box round them, from the pose it has now.
    static void MeasureParking(Rig& rig) {
        rig.parking.clear();
        // The trailer is a separate object and not a child of the vehicle, so its boxes are
        // collected on their own and added to this list.
        std::vector<BoxCollider*> boxes = rig.vehicle->GetComponentsInChildren<BoxCollider>();
        if (rig.trailer)
            for (BoxCollider* box : rig.trailer->GetComponentsInChildren<BoxCollider>())
                boxes.push_back(box);
        Bounds local;
        // Marks whether a corner has been taken yet. The first corner starts the box at zero size,
        // so the result does not depend on what a default Bounds contains.
        bool any = false;
        for (BoxCollider* box : boxes) {
            if (!box->CompareTag("ParkingCollider") && !box->CompareTag("TrailerParkingCollider"))
                continue;
            rig.parking.push_back(box);
            const Vector3 half = box->size() * 0.5f;
            // Each bit of the counter picks the sign on one axis: bit 0 for x, bit 1 for y, bit 2
            // for z. Corner 5, binary 101, is therefore +x, -y, +z.
            for (int corner = 0; corner < 8; ++corner) {
                const Vector3 at = box->center() + Vector3{corner & 1 ? half.x : -half.x,
                                                           corner & 2 ? half.y : -half.y,
                                                           corner & 4 ? half.z : -half.z};
                // Every corner goes from the collider's frame to the world and from there into the
                // vehicle's frame. Boxes of vehicle and trailer thus end up in one common frame,
                // whichever way the rig faces at the moment.
                const Vector3 p = rig.vehicle->transform()->InverseTransformPoint(
                    box->transform()->TransformPoint(at));
                if (!any) local = Bounds(p, Vector3::zero());
                local.Encapsulate(p);
                any = true;
            }
        }
        // With no tagged collider this is an empty default box. Win checks the number of colliders
        // right after measuring, before the box is used for parking.
        rig.parkingBox = local;
    }

    /// Sets the rig down with its vehicle at `at` on the ground, turned `turn`.
    static void Move(const Rig& rig, Vector3 at, const Quaternion& turn) {
        // The caller's height is dropped, so targets can be passed as they are, whatever height
        // their own origin has. The trailer's position below is worked out from this changed value
        // too.
        at.y = 0.1f;
        rig.vehicle->rigidbody->MovePosition(at);
        rig.vehicle->rigidbody->MoveRotation(turn);
        if (!rig.trailer) return;
        // The stored offset is turned along with the vehicle. With trailerAt (0, 0, -5) and a half
        // turn about y, the trailer lands at `at` + (0, 0, 5). Both bodies are moved without a
        // step in between, so the hitch never sees them apart.
        rig.trailer->rigidbody->MovePosition(at + turn * rig.trailerAt);
        rig.trailer->rigidbody->MoveRotation(turn * rig.trailerTurn);
    }
    /// Sets the rig down with the middle of its parking colliders `back` behind `target`'s,
    /// facing its way.
    static void MoveOnto(const Rig& rig, const Transform& target, float back = 0.0f) {
        const Quaternion turn = target.rotation();
        // Adding `back` to the middle pushes the rig backwards, because the middle is subtracted
        // below. With the box centre at z -3 and `back` 2, the middle is -1. For an unturned
        // target at z 10 the vehicle goes to 11 and its box centre to 8, two behind the target.
        const Vector3 middle = rig.parkingBox.center + Vector3{0, 0, back};
        Move(rig, target.position() - turn * middle, turn);
    }

    /// Backs the vehicle's hitch onto the trailer's drawbar, which couples it.
    void HitchUp(Rig& rig) {
        auto* hitch = rig.vehicle->GetComponentInChildren<TrailerHitch>();
        rig.trailer = FindObjectOfType<Trailer>();
        ASSERT_TRUE(hitch && rig.trailer && rig.trailer->attachmentPoint);
        Transform* car = rig.vehicle->transform();
        // An offset in world axes, which holds only while the vehicle keeps its heading. That is
        // why the move below passes the car's present rotation.
        const Vector3 hitchOffset = hitch->transform()->position() - car->position();
        Trailer* trailer = rig.trailer;
        // A second rig without a trailer. Moving `rig` itself would take the trailer along, with a
        // relative pose that has not been measured yet.
        Rig alone;
        alone.vehicle = rig.vehicle;
        Move(alone, trailer->attachmentPoint->position() - hitchOffset, car->rotation());
        ASSERT_TRUE(StepUntil([&] { return hitch->isAttached(); }, 60)) << "never hitched";
        ASSERT_EQ(hitch->attachedTrailer(), trailer);
        // The relative pose is read some steps after the coupling, not in the very step in which
        // the two were joined.
        Step(10);
        // The inverse of the vehicle's rotation brings world values into its frame. Move later
        // undoes this by multiplying with the new rotation.
        const Quaternion back = Quaternion::Inverse(car->rotation());
        rig.trailerAt = back * (trailer->transform()->position() - car->position());
        rig.trailerTurn = back * trailer->transform()->rotation();
    }

    /// Sets the rig down in `spot`, held on the brake in D, and waits for it to turn green.
    void Park(UIManager& ui, const Rig& rig, ParkingSpot& spot) {
        ui._gearChangeSlider->SetValue(HudScene::SLIDER_DRIVE);
        // The brake is held before the rig is set down, so that it does not creep out of the spot
        // in D.
        Pedal("BrakePedal")->SetValue(1.0f);
        if (spot._parkedCorrectly) {
            // Shown again after an earlier parking, it keeps that green until a parking collider
            // is found outside it, as a vehicle coming in always is at first.
            auto* box = spot.GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr);
            // Half the spot's length less half the rig's would leave the rear edges level, and the
            // extra 0.5 puts the rig over the edge. With half lengths 4 and 2.5 the shift is 2, so
            // the rear lies at 4.5, beyond the spot's end at 4.
            const float over = box->worldHalfExtents().z - rig.parkingBox.extents.z + 0.5f;
            MoveOnto(rig, *spot.transform(), over);
            ASSERT_TRUE(StepUntil([&] { return !spot._parkedCorrectly; }, 30))
                << "still green over its edge";
        }
        MoveOnto(rig, *spot.transform());
        ASSERT_TRUE(StepUntil([&] { return spot._parkedCorrectly; }, 300)) << "never turned green";
        EXPECT_EQ(spot.colliders.size(), rig.parking.size())
            << "every parking collider lies in the spot";
    }

    /// Plays one level from the menu and wins it with its own vehicle: the one its scene
    /// carries, or else the player's, a different garage vehicle from level to level.
    void Win(const LevelKind& kind, const LevelLayoutFile::Level& level, int environment) {
        const bool survival = kind.mode == LevelBuilder::SURVIVAL_MODE;
        // The remainder keeps the number within the catalog and changes the vehicle with every
        // level.
        const int garageVehicle = level.number % VehicleCatalog::VEHICLE_COUNT;
        UIManager* ui = PlayFromMenu(LaunchOf(kind, level.number).mode, level.number, environment,
                                     garageVehicle, survival);
        ASSERT_NE(ui, nullptr);
        // The scene is named after the kind's own mode, while the menu was given the mode from
        // LaunchOf. For survival those come from different sources.
        ASSERT_TRUE(SceneManager::GetSceneByName(LevelBuilder::SceneName(kind.mode, level.number))
                        .isLoaded());
        Rig rig;
        rig.vehicle = VehicleController::ActiveVehicle();
        ASSERT_NE(rig.vehicle, nullptr);
        EXPECT_EQ(FindObjectsOfType<VehicleController>().size(), 1u) << "one vehicle to drive";
        const velbrook::content::VehicleDef* garage = VehicleCatalog::Find(garageVehicle);
        ASSERT_NE(garage, nullptr);
        std::string model = garage->model;
        // A vehicle placed in the layout takes precedence over the garage model. If a layout held
        // several, the last would count.
        for (const LevelLayoutFile::Object& o : level.layout->objects)
            if (o.kind == LevelLayoutFile::Kind::Vehicle) model = o.name;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. The object may carry a suffix after the model's name.
        EXPECT_EQ(rig.vehicle->name().rfind(model, 0), 0u)
            << rig.vehicle->name() << " is no " << model;
        CheckpointManager* manager = Manager();
        ASSERT_NE(manager, nullptr);

        if (kind.mode == LevelBuilder::TRAILER_MODE) {
            EXPECT_FALSE(Shown(manager->ParkingSpot)) << "nothing shows before the trailer is on";
            if (!manager->_checkpoints.empty()) {
                EXPECT_FALSE(manager->_checkpoints[0]->_enabled)
                    << "nothing shows before the trailer is on";
            }
            // Has to come before the measuring, which needs both the trailer's colliders and the
            // pose it has on the hitch.
            ASSERT_NO_FATAL_FAILURE(HitchUp(rig));
        }
        MeasureParking(rig);
        ASSERT_EQ(rig.parking.size(), rig.trailer ? 2u : 1u) << "the vehicle's and the trailer's";

        // Checkpoints are taken in list order. Nothing is stepped between one going off and the
        // check that the next is on, so the manager has to switch over at once.
        for (size_t i = 0; i < manager->_checkpoints.size(); ++i) {
            SCOPED_TRACE("checkpoint " + std::to_string(i));
            velbrook::Checkpoint* checkpoint = manager->_checkpoints[i].get();
            ASSERT_TRUE(checkpoint->_enabled) << "shown next";
            Move(rig, checkpoint->transform()->position(), checkpoint->transform()->rotation());
            ASSERT_TRUE(StepUntil([&] { return !checkpoint->_enabled; }, 60)) << "never reached";
        }

        if (!survival) {
            ASSERT_TRUE(Shown(manager->ParkingSpot)) << "the spot shows";
            auto* spot = manager->ParkingSpot->GetComponent<ParkingSpot>();
            ASSERT_NE(spot, nullptr);
            ASSERT_NO_FATAL_FAILURE(Park(*ui, rig, *spot));
        } else {
            // Level numbers start at 1 and the list at 0, so level 1 reads entry 0.
            const int quota = ui->_parkingRequiredCount[static_cast<size_t>(level.number - 1)];
            for (int parked = 0; parked < quota; ++parked) {
                SCOPED_TRACE("parking " + std::to_string(parked + 1) + " of " +
                             std::to_string(quota));
                EXPECT_FALSE(ui->_levelFinished);
                // Remembered before parking, so that the check at the end of the round can tell
                // that the manager moved on to a different spot.
                GameObject* shown = manager->_curParkingSpot.get();
                ASSERT_TRUE(shown && shown->activeInHierarchy()) << "a spot shows";
                auto* spot = shown->GetComponent<ParkingSpot>();
                ASSERT_NE(spot, nullptr);
                ASSERT_NO_FATAL_FAILURE(Park(*ui, rig, *spot));
                // Green alone is not enough, as the parking counts only some steps later. In the
                // first round `parked` is 0, so this waits for a count of 1.
                ASSERT_TRUE(StepUntil([&] { return ui->_parkingCurrentCount > parked; }, 200))
                    << "never counted";
                // After the last parking no further spot is needed, so the check is left out
                // there.
                if (parked + 1 < quota) {
                    EXPECT_NE(manager->_curParkingSpot.get(), shown) << "another spot";
                }
            }
        }
        ASSERT_TRUE(StepUntil([&] { return ui->_levelFinished; }, 200)) << "the countdown won it";
        EXPECT_TRUE(ui->_levelCompleteLogged && !ui->_levelFailLogged) << "won, not failed";
        EXPECT_EQ(ui->collisionCount, 0) << "set down clear of everything";
        EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
    }
};

TEST_P(LevelWinSweepTest, EveryLevelIsWonByItsOwnVehicleInItsSpot) {
    const SweepShard shard = GetParam();
    auto file =
        LevelLayoutFile::Load(LevelScenes::Folder() / (std::string(shard.kind.name) + ".json"));
    ASSERT_NE(file, nullptr);
    const std::vector<int> levels = file->LevelNumbers();
    ASSERT_EQ(levels.size(), static_cast<size_t>(shard.kind.levels));
    EXPECT_EQ(levels.front(), 1);
    // As many numbers as the kind has levels, beginning at 1 and ending at that count, leave no
    // room for a gap as long as the numbers are distinct and in order.
    EXPECT_EQ(levels.back(), shard.kind.levels) << "no gaps";
    bool first = true;
    for (int level : levels) {
        const int played = LaunchOf(shard.kind, level).environment;
        // Runs for every level before the skip below, so each shard checks the whole file. A level
        // whose environment is missing from the table fails the test instead of dropping out of
        // the sweep unnoticed.
        const bool swept =
            std::any_of(std::begin(kSweepShards), std::end(kSweepShards), [&](const SweepShard& s) {
                return s.kind.mode == shard.kind.mode && s.environment == played;
            });
        ASSERT_TRUE(swept) << shard.kind.name << " level " << level << " is played in environment "
                           << played << ", which no shard sweeps";
        if (played != shard.environment) continue;
        SCOPED_TRACE(std::string(shard.kind.name) + " level " + std::to_string(level));
        // The fixture already supplies an engine for the first level. Each later one gets a new
        // engine, so that nothing from the level before carries over.
        if (!first) FreshEngine();
        first = false;
        const LevelLayoutFile::Level* layout = file->FindLevel(level);
        ASSERT_NE(layout, nullptr);
        // A level that fails is reported, and the sweep goes on with the next.
        Win(shard.kind, *layout, shard.environment);
    }
    // Still true when no level matched, which would make the shard an empty test that passes.
    EXPECT_FALSE(first) << "environment " << shard.environment << " plays " << shard.kind.name
                        << " levels";
}

// The lambda builds readable names such as car_Environment1. GoogleTest requires them to be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shards, LevelWinSweepTest, testing::ValuesIn(kSweepShards),
                         [](const testing::TestParamInfo<SweepShard>& info) {
                             return std::string(info.param.kind.name) + "_Environment" +
                                    std::to_string(info.param.environment);
                         });

// Loads each level scene directly, without the menu, and checks only that the needed objects
// exist. Scenes that are never played to the end are covered as well.
TEST_F(LevelWinTest, EveryLevelSceneHasItsStartAndItsSpot) {
    int levels = 0;
    for (const std::string& scene : SceneNames()) {
        if (scene.rfind("Level_", 0) != 0) continue;
        SCOPED_TRACE(scene);
        ++levels;
        SceneManager::LoadScene(scene);
        Step();
        const bool start = FindObjectOfType<velbrook::VehicleSpawner>() != nullptr ||
                           FindObjectOfType<VehicleController>() != nullptr;
        EXPECT_TRUE(start) << "a spawner or a vehicle";
        GameObject* manager = GameObject::Find(LevelBuilder::SPOT_MANAGER_NAME);
        ASSERT_NE(manager, nullptr);
        EXPECT_NE(manager->GetComponent<velbrook::CheckpointManager>(), nullptr);
        // The argument true takes in inactive objects, since a spot can stay hidden until
        // checkpoints or a trailer are done.
        auto* spot = FindObjectOfType<velbrook::ParkingSpot>(true);
        ASSERT_NE(spot, nullptr);
        EXPECT_NE(spot->GetComponent<BoxCollider>(), nullptr) << "the box on the spot's own object";
        EXPECT_EQ(spot->transform()->root(), manager->transform());
    }
    // The sum is 372. Checking it keeps the loop from passing when scenes are missing from the
    // list.
    EXPECT_EQ(levels, 150 + 100 + 50 + 50 + 4 + 18) << "car, trailer, truck, bus, free drive, survival";
}

}  // namespace
}  // namespace content_test
