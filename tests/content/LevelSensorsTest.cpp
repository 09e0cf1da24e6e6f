// The largest parking-sensor set on a real level: what its zones see on the way and in the spot.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/scenes/HudScene.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/ParkingSensor.h"
#include "game/Scripts/Small/ParkingSensorBase.h"
#include "game/Scripts/Small/ParkingSpot.h"
#include "game/Scripts/UIManager.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/content/ContentFixture.h"

using namespace engine;
using velbrook::ParkingSensor;
using velbrook::ParkingSensorBase;
using velbrook::UIManager;
using velbrook::content::HudScene;

namespace content_test {
namespace {

// Stored for vehicle 0 before the level loads; the count of 18 zones expected in Play() belongs to
// this set.
constexpr int SENSOR_SET = 3;

// Play() brings up the level and fills the four members that the tests and helpers read, so it has
// to run first. Without it Occupied() would walk an empty list and BeepPlaying() would follow a
// null pointer.
class LevelSensorsTest : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        // The record's legacy copy goes beside the persistent folder: keep it inside ours.
        std::filesystem::create_directories(dataDir / "profile");
        // One folder down, a copy written beside "profile" still lands in dataDir.
        Application::SetPersistentDataPath((dataDir / "profile").string());
    }

    /// Car level 1 in vehicle 0 with sensor set 3, in reverse so every zone is on.
    void Play() {
        velbrook::Singleton<velbrook::PlayerDataManager>::Instance()->SetVehicleSensors(0, SENSOR_SET);
        ui = PlayFromMenu(1, 1, 1);
        // A fatal assertion leaves only Play(), not its caller, so tests wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(ui, nullptr);
        car = VehicleController::ActiveVehicle();
        ASSERT_NE(car, nullptr);
        sensors = car->steering.ParkingSensorBaseAs<ParkingSensorBase>();
        ASSERT_NE(sensors, nullptr);
        ASSERT_TRUE(sensors->gameObject()->activeInHierarchy());
        // The true also takes in zones that are switched off, as the gear is not yet in reverse
        // here.
        zones = sensors->GetComponentsInChildren<ParkingSensor>(true);
        // The exact count also keeps the loop below and Occupied() from passing on an empty list.
        ASSERT_EQ(zones.size(), 18u);
        ui->_gearChangeSlider->SetValue(HudScene::SLIDER_REVERSE);
        // Full brake holds the car while it is in reverse.
        Pedal("BrakePedal")->SetValue(1.0f);
        Step(5);
        for (ParkingSensor* zone : zones) ASSERT_TRUE(zone->gameObject()->activeInHierarchy());
    }

    /// Names of the zones that see something.
    std::vector<std::string> Occupied() const {
        // Names rather than a count, so a failed comparison prints which zones were set at that
        // moment.
        std::vector<std::string> out;
        for (ParkingSensor* zone : zones)
            if (zone->_colliding) out.push_back(zone->gameObject()->name());
        return out;
    }
    // A running total over the three beep clips; compare a value taken before with one taken
    // after.
    static int Beeps() {
        int n = 0;
        for (const char* clip : {"Sensor_Beep_Slow", "Sensor_Beep_Medium", "Sensor_Beep_Fast"})
            n += AudioLog::Current().Count(clip);
        return n;
    }
    bool BeepPlaying() const {
        // Either source may be unset and is then skipped.
        for (const Ref<GameObject>& source : {sensors->_soundSource, sensors->_soundSourceFront})
            if (source && source->GetComponent<AudioSource>()->isPlaying()) return true;
        return false;
    }

    UIManager* ui = nullptr;
    VehicleController* car = nullptr;
    ParkingSensorBase* sensors = nullptr;
    std::vector<ParkingSensor*> zones;
};

TEST_F(LevelSensorsTest, AtTheStartNoZoneSeesTheLevelsTriggerBoxes) {
    ASSERT_NO_FATAL_FAILURE(Play());
    StepSeconds(1.0f);
    EXPECT_EQ(Occupied(), std::vector<std::string>{});
    EXPECT_FALSE(BeepPlaying());
}

TEST_F(LevelSensorsTest, ParkedInTheSpotWithNothingSolidNearNoBeepPlays) {
    ASSERT_NO_FATAL_FAILURE(Play());
    auto* spot = FindObjectOfType<velbrook::ParkingSpot>();
    ASSERT_NE(spot, nullptr);
    const Vector3 at = spot->transform()->position();
    car->rigidbody->MovePosition({at.x, 0.1f, at.z});
    car->rigidbody->MoveRotation(spot->transform()->rotation());
    // Read before any step in the spot, so beeps from the start position don't count.
    const int beepsBefore = Beeps();
    // The whole parking, from the set-down to the win.
    int beepingFrames = 0;
    ASSERT_TRUE(StepUntil([&] {
        // Sampled before the finish check, so the winning frame counts too.
        if (BeepPlaying()) ++beepingFrames;
        return ui->_levelFinished;
    }, 400)) << "the countdown won it";
    EXPECT_EQ(beepingFrames, 0);
    EXPECT_EQ(Occupied(), std::vector<std::string>{});
    // The log difference also catches a beep that starts and ends between two samples.
    EXPECT_EQ(Beeps(), beepsBefore);
}

}  // namespace
}  // namespace content_test
