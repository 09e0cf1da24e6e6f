/*
 * Spawns vehicles from the catalogue onto a flat road, or starts whole levels through the menu,
 * and checks that what was built matches the data it came from. The fixture supplies the ground
 * and the spawning, while parameterised tests repeat the driving check for each garage number and
 * the starting camera check for each ride. Settings go into the player record before a vehicle is
 * spawned or a level played, since they are picked up at that point. The last two tests need no
 * vehicle: they feed broken garage data to the parser and the loader and compare the logged
 * errors.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <tuple>

#include "content/assets/Palette.h"
#include "content/assets/WheelIcons.h"
#include "content/templates/VehicleCatalog.h"
#include "content/templates/VehicleTemplates.h"
#include "game/ColorsData.h"
#include "game/Scripts/Small/ParkingSensor.h"
#include "game/Scripts/Small/ParkingSensorBase.h"
#include "game/Scripts/Small/VehicleCustomizationComponent.h"
#include "game/Scripts/UIManager.h"
#include "game/WheelsSpritesData.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/QualitySettings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/TextLabel3D.h"
#include "platform/vehicle/CameraSwitcher.h"
#include "platform/vehicle/OrbitCameraRig.h"
#include "platform/vehicle/PlayerDrivingInput.h"
#include "platform/vehicle/TrailerHitch.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/content/ContentFixture.h"

using namespace engine;
using velbrook::content::VehicleCatalog;
using velbrook::content::VehicleDef;
using velbrook::content::VehicleTemplates;

namespace content_test {
namespace {

class VehicleTemplatesTest : public ContentFixture {
protected:
    // The base set-up runs first, because the ground is created in the engine it prepares.
    void SetUp() override {
        ContentFixture::SetUp();
        GameObject* ground = GameObject::Create("Ground");
        // The box is 1 high and centred at -0.5, so its top is exactly y = 0, the height the
        // resting checks measure against.
        ground->transform()->SetPosition({0, -0.5f, 0});
        // The parking sensors must ignore this surface, which the sensor test relies on.
        ground->SetTag("Road");
        ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    }
    // Spawns slightly above the road, so the vehicle drops onto its wheels instead of starting
    // inside the ground.
    static GameObject* Spawn(int vehicle, const Vector3& at = {0, 0.1f, 0}) {
        return Instantiate(Resources::Load(VehicleTemplates::PathOf(vehicle)), at, Quaternion::identity());
    }
    // 1 when upright, 0 on its side and negative upside down. The limit of 0.95 used below allows
    // a tilt of about 18 degrees.
    static float Up(const Transform* t) { return t->up().y; }
};

// Trigger reports its object hears.
class TriggerLog : public Behaviour {
public:
    // Tags in the order of entry, with repeats when several colliders share one.
    std::vector<std::string> entered;
    // Counts callbacks of all colliders together, so it tells that something stays inside but not
    // what.
    int stays = 0;
    void OnTriggerEnter(Collider& other) override { entered.push_back(other.gameObject()->tag()); }
    void OnTriggerStay(Collider&) override { ++stays; }
};

// The parameter is a garage number.
class EveryVehicle : public VehicleTemplatesTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryVehicle, RestsOnItsWheelsAndDrivesForwardAndBack) {
    GameObject* go = Spawn(GetParam());
    ASSERT_NE(go, nullptr);
    auto* vc = go->GetComponent<VehicleController>();
    ASSERT_NE(vc, nullptr);
    PlayerDrivingInput& player = PlayerDrivingInput::Current();
    // Time to fall the last 0.1 m and for the suspension to calm down before anything is measured.
    StepSeconds(1.0f);
    EXPECT_EQ(vc->groundedWheelCount(), 4);
    EXPECT_NEAR(go->transform()->position().y, 0.0f, 0.15f) << "settled near its origin";
    EXPECT_LT(vc->speed(), 0.05f) << "in neutral it stays put";

    // The gear goes in before the throttle. The vehicle faces +z, so progress is read from z and
    // drift from x.
    vc->powertrain.transmission.ShiftInto(1);
    player.throttle = 0.6f;
    StepSeconds(2.0f);
    Vector3 p = go->transform()->position();
    EXPECT_GT(p.z, 1.5f) << "drives forward";
    EXPECT_LT(std::fabs(p.x), 0.5f) << "and straight";
    EXPECT_GT(Up(go->transform()), 0.95f);

    player.throttle = 0.0f;
    player.brake = 1.0f;
    StepSeconds(3.0f);
    EXPECT_LT(vc->speed(), 0.3f) << "the brakes stop it";

    player.brake = 0.0f;
    vc->powertrain.transmission.ShiftInto(-1);
    // Taken after the stop, so the distance back is measured from where the vehicle came to rest
    // and not from its spawn point.
    float before = go->transform()->position().z;
    player.throttle = 0.5f;
    StepSeconds(2.0f);
    EXPECT_LT(go->transform()->position().z, before - 1.0f) << "and backs up";
    EXPECT_GT(Up(go->transform()), 0.95f);
    EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
}

// Range leaves out its end, so the last number is VEHICLE_COUNT - 1.
INSTANTIATE_TEST_SUITE_P(Garage, EveryVehicle, ::testing::Range(0, VehicleCatalog::VEHICLE_COUNT));

TEST_F(VehicleTemplatesTest, EachVehicleCarriesItsCollidersCamerasAndOneActiveView) {
    for (const VehicleDef& def : VehicleCatalog::Garage()) {
        SCOPED_TRACE(def.model);
        GameObject* go = Spawn(def.id, {static_cast<float>(def.id) * 10.0f, 0.1f, 0});
        Step(2);
        EXPECT_EQ(go->tag(), "Vehicle");

        // The parking collider: one trigger, tagged, within the bodywork's footprint.
        std::vector<BoxCollider*> parking, solid, triggers;
        // Sorts by tag first and by trigger flag second. The parking box is a trigger too and
        // would otherwise land among the other triggers.
        for (BoxCollider* box : go->GetComponentsInChildren<BoxCollider>()) {
            if (box->CompareTag("ParkingCollider")) parking.push_back(box);
            else (box->isTrigger() ? triggers : solid).push_back(box);
        }
        ASSERT_EQ(parking.size(), 1u);
        EXPECT_TRUE(parking[0]->isTrigger());
        // Belonging to the vehicle's own body is what makes the box move with it.
        EXPECT_EQ(parking[0]->attachedRigidbody(), go->GetComponent<Rigidbody>());
        // An assert, because solid[0] is read on the next line and starts the bounds.
        ASSERT_FALSE(solid.empty());
        // Grows over all solid boxes, so the parking box is compared with the whole bodywork and
        // not with one part of it.
        Bounds body = solid[0]->bounds();
        for (BoxCollider* box : solid) {
            EXPECT_TRUE(box->CompareTag("VehicleColliders"));
            EXPECT_FALSE(box->isTrigger());
            body.Encapsulate(box->bounds().min());
            body.Encapsulate(box->bounds().max());
        }
        Bounds park = parking[0]->bounds();
        EXPECT_GE(park.min().x, body.min().x);
        EXPECT_LE(park.max().x, body.max().x);
        EXPECT_GE(park.min().z, body.min().z);
        EXPECT_LE(park.max().z, body.max().z);
        EXPECT_LT(park.max().y, 2.0f) << "fits under a spot's box 2 m high";

        // The other triggers: what checkpoints see, and the hitch behind the rear bumper.
        ASSERT_EQ(triggers.size(), 2u);
        EXPECT_TRUE(triggers[0]->CompareTag("RedLightCollider"));
        auto* hitch = go->GetComponentInChildren<TrailerHitch>();
        ASSERT_NE(hitch, nullptr);
        EXPECT_EQ(triggers[1]->gameObject(), hitch->gameObject());
        // Behind means a smaller z, since vehicles face +z.
        EXPECT_LT(hitch->transform()->position().z, body.min().z) << "behind the bumper";
        EXPECT_TRUE(hitch->autoAttach);
        auto* controller = go->GetComponent<VehicleController>();
        ASSERT_TRUE(controller->steering.trailerTowObject);
        EXPECT_FALSE(controller->steering.trailerTowObject->activeSelf()) << "shown in trailer mode only";

        // Views: one per entry, the outside orbit first and the only one on.
        auto* switcher = go->GetComponentInChildren<CameraSwitcher>();
        ASSERT_NE(switcher, nullptr);
        ASSERT_EQ(switcher->cameraCount(), static_cast<int>(def.views.size()));
        // The camera count equals the number of views at this point, so the loop covers each view
        // in the data. Just index 0 may be active.
        for (int i = 0; i < switcher->cameraCount(); ++i) {
            GameObject* cam = switcher->cameras[static_cast<size_t>(i)].get();
            ASSERT_NE(cam, nullptr);
            EXPECT_TRUE(cam->CompareTag("MainCamera"));
            EXPECT_EQ(cam->activeSelf(), i == 0) << i;
        }
        auto* rig = switcher->cameras[0]->GetComponent<OrbitCameraRig>();
        ASSERT_NE(rig, nullptr);
        EXPECT_EQ(rig->target.get(), go->transform());
        EXPECT_FLOAT_EQ(rig->distance, def.cameraDistance);
        EXPECT_EQ(switcher->insideCameras.size(), 1u) << "exactly one view from the seat";
        // The camera must exist exactly when the data asks for mirrors, so a surplus one fails as
        // well as a missing one.
        EXPECT_EQ(static_cast<bool>(switcher->_reverseCamera), def.mirrors);
        Destroy(go);
        // Gives the destroyed vehicle a frame to leave before the next is spawned.
        Step();
    }
    EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
}

// A vehicle as a level carries it: the garage's in a car level, the truck's and the bus's in
// their own levels.
struct Ride {
    // Borrowed from the catalogue's string, as def is from its entry. Both stay valid only while
    // the catalogue keeps its storage, so Garage() must not hand out a temporary.
    const char* name;
    int mode;
    int level;
    int environment;
    int vehicle;  // the garage's number; truck and bus levels bring their own
    const VehicleDef* def;
};

// Googletest finds this by argument lookup, so it must stay in the namespace of Ride. Without it a
// failing test would print the parameter as raw bytes.
void PrintTo(const Ride& r, std::ostream* os) {
    *os << r.name;
}

// Runs when googletest registers the parameterised tests, before any SetUp, so it cannot use
// anything a fixture creates.
std::vector<Ride> EveryRide() {
    std::vector<Ride> rides;
    for (const VehicleDef& def : VehicleCatalog::Garage())
        rides.push_back({def.model.c_str(), 1, 2, 1, def.id, &def});
    rides.push_back({"BoxTruck", 3, 1, 3, 0, VehicleCatalog::FindLevelVehicle("BoxTruck")});
    rides.push_back({"CityBus", 4, 1, 3, 0, VehicleCatalog::FindLevelVehicle("CityBus")});
    return rides;
}

class EveryRideStartCamera : public VehicleTemplatesTest,
                             public ::testing::WithParamInterface<Ride> {};

TEST_P(EveryRideStartCamera, GivesTheNamedViewWithTheMirrorsOnlyInside) {
    const Ride& ride = GetParam();
    // The level vehicles are looked up by name, so a failed lookup shows up here rather than while
    // the list is built.
    ASSERT_NE(ride.def, nullptr);
    // Not each vehicle has a hood view. Those without it must fall back to the outside view for
    // setting 2.
    const bool hasHood =
        std::count(ride.def->views.begin(), ride.def->views.end(), VehicleDef::View::Hood) > 0;
    struct Start {
        int setting;
        const char* view;
    };
    for (Start start : {Start{0, "Camera_Outside"}, Start{1, "Camera_Inside"},
                        Start{2, hasHood ? "Camera_Hood" : "Camera_Outside"}}) {
        SCOPED_TRACE(start.setting);
        // Each setting gets a new engine and is stored before the level is played, because the
        // starting view is chosen as the level starts.
        FreshEngine();
        velbrook::Singleton<velbrook::PlayerDataManager>::Instance()->ChangeGameSettings(
            6, start.setting);
        velbrook::UIManager* ui =
            PlayFromMenu(ride.mode, ride.level, ride.environment, ride.vehicle);
        ASSERT_NE(ui, nullptr);
        // A few frames for the level to activate its vehicle and choose the camera.
        Step(3);
        VehicleController* vc = VehicleController::ActiveVehicle();
        ASSERT_NE(vc, nullptr);
        auto* switcher = vc->GetComponentInChildren<CameraSwitcher>();
        ASSERT_NE(switcher, nullptr);
        ASSERT_NE(switcher->currentCamera(), nullptr);
        EXPECT_EQ(switcher->currentCamera()->name(), start.view);
        const bool inside = std::string(start.view) == "Camera_Inside";
        EXPECT_EQ(vc->cameraInsideVehicle, inside);
        // A missing mirror object counts as off. The HUD mirror follows the view alone, whether or
        // not the vehicle has mirror cameras.
        EXPECT_EQ(ui->_rearViewMirror && ui->_rearViewMirror->activeSelf(), inside)
            << "the HUD's rear mirror";
        // Vehicles without mirrors have no reverse camera, as the carrier test checks, so there is
        // nothing to look at for them.
        if (ride.def->mirrors) {
            ASSERT_TRUE(switcher->_reverseCamera);
            EXPECT_EQ(switcher->_reverseCamera->activeSelf(), inside) << "the rear mirror's camera";
        }
    }
}

// Googletest requires test names to be unique and made of letters, digits and underscores, so a
// garage model name has to keep to that as well.
INSTANTIATE_TEST_SUITE_P(Catalogue, EveryRideStartCamera, ::testing::ValuesIn(EveryRide()),
                         [](const ::testing::TestParamInfo<Ride>& info) {
                             return std::string(info.param.name);
                         });

// The mirrors are small views over the driver's own: they go without shadows, the driver's
// view keeps them, and the setting is put back after each mirror.
TEST_F(VehicleTemplatesTest,
       InsideAVehicleTheMirrorsRenderWithoutShadowsAndTheDriversViewWithThem) {
    auto* record = velbrook::Singleton<velbrook::PlayerDataManager>::Instance();
    record->ChangeGameSettings(6, 1);  // start inside
    // Set before the level starts, so that all three mirrors are on and can be checked.
    record->_canShowSideMirrors = true;
    const float shadows = QualitySettings::shadowDistance();
    // If shadows were off from the start, a distance of 0 in the mirrors would prove nothing.
    ASSERT_GT(shadows, 0.0f);
    velbrook::UIManager* ui = PlayFromMenu(1, 2, 1, 0);
    ASSERT_NE(ui, nullptr);
    Step(3);
    VehicleController* vc = VehicleController::ActiveVehicle();
    ASSERT_NE(vc, nullptr);
    auto* switcher = vc->GetComponentInChildren<CameraSwitcher>();
    ASSERT_TRUE(vc->cameraInsideVehicle);
    for (const Ref<GameObject>* mirror :
         {&switcher->_reverseCamera, &switcher->_leftMirrorCamera, &switcher->_rightMirrorCamera}) {
        ASSERT_TRUE(*mirror);
        SCOPED_TRACE((*mirror)->name());
        ASSERT_TRUE((*mirror)->activeInHierarchy());
        auto* camera = (*mirror)->GetComponent<Camera>();
        // Makes sure a frame was really drawn, so that the distance of 0 below comes from a render
        // and not from an untouched default.
        EXPECT_GT(camera->renderCount(), 0);
        EXPECT_EQ(camera->lastShadowDistance(), 0.0f);
    }
    auto* driving = switcher->currentCamera()->GetComponent<Camera>();
    EXPECT_GT(driving->renderCount(), 0);
    // The same distance as before the level, so the mirrors' zero has not leaked into the driver's
    // view.
    EXPECT_EQ(driving->lastShadowDistance(), shadows);
    EXPECT_EQ(QualitySettings::shadowDistance(), shadows) << "put back after the mirrors";
}

// Expected values written out by hand, apart from the data file, so a changed entry or a wrong
// mapping shows up.
struct GarageRow {
    int id;
    int engineType;
    float kw;
    // The part the transmission feeds, which is how the drive layout becomes visible: front, rear
    // or, for all wheels, the centre differential.
    const char* drivenBy;
    size_t views;
    size_t plates;
};

TEST_F(VehicleTemplatesTest, TheGarageDataSetsPowerEngineDriveViewsAndPlates) {
    const GarageRow rows[] = {
        {0, 0, 55.0f, "Front Differential", 3, 2},
        {6, 0, 120.0f, "Rear Differential", 2, 2},
        {7, 1, 210.0f, "Rear Differential", 3, 2},
        {12, 1, 360.0f, "Center Differential", 3, 2},
        {14, 0, 30.0f, "Center Differential", 2, 1},
    };
    for (const GarageRow& row : rows) {
        SCOPED_TRACE(row.id);
        GameObject* go = Spawn(row.id);
        auto* vc = go->GetComponent<VehicleController>();
        EXPECT_EQ(vc->powertrain.engine.engineType, row.engineType);
        EXPECT_FLOAT_EQ(vc->powertrain.engine.maxPower, row.kw);
        EXPECT_EQ(vc->powertrain.transmission.OutputName(), row.drivenBy);
        // Electric vehicles are voiced by their bridge, the others by their engine loop.
        bool electric = row.engineType == 1;
        // Exactly one of the two sound sources may be set. Both or neither fails one of these
        // lines.
        EXPECT_EQ(static_cast<bool>(vc->soundManager._electricVehicleSoundPack), electric);
        EXPECT_EQ(static_cast<bool>(vc->soundManager.engineSource), !electric);
        EXPECT_EQ(go->GetComponentInChildren<CameraSwitcher>()->cameras.size(), row.views);
        EXPECT_EQ(go->transform()->Find("Plates")->childCount(), static_cast<int>(row.plates));
        Destroy(go);
        Step();
    }

    // A garage, not fifteen copies: every drive, a few electrics, powers that differ.
    std::set<VehicleDef::Drive> drives;
    std::set<float> powers;
    int electric = 0;
    for (const VehicleDef& def : VehicleCatalog::Garage()) {
        drives.insert(def.drive);
        powers.insert(def.power);
        // The comparison adds 1 or 0.
        electric += def.engineType == 1;
    }
    EXPECT_EQ(VehicleCatalog::Garage().size(), 15u);
    EXPECT_EQ(drives.size(), 3u);
    EXPECT_GE(electric, 2);
    // At least 12 different values among the 15 vehicles, which leaves room for a few that share a
    // power.
    EXPECT_GE(powers.size(), 12u);
}

TEST_F(VehicleTemplatesTest, ASpotsTriggerSeesTheParkingCollider) {
    GameObject* spot = GameObject::Create("ParkingSpot");
    spot->transform()->SetPosition({0, 0, 0});
    auto* box = spot->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({3, 2, 6.2f});
    // The box is 2 high, so a centre at y = 1 puts its bottom on the road and its top at 2.
    box->SetCenter({0, 1, 0});
    // Added before the vehicle appears, so its first entry is not missed.
    auto* log = spot->AddComponent<TriggerLog>();
    Spawn(0);
    Step(30);
    // Searches rather than comparing the whole list, because the vehicle's other colliders may
    // enter the box as well.
    EXPECT_NE(std::find(log->entered.begin(), log->entered.end(), "ParkingCollider"), log->entered.end());
    EXPECT_GT(log->stays, 0);
}

TEST_F(VehicleTemplatesTest, TheGarageAssetsCoverEveryVehicleAndChoice) {
    const auto& palette = velbrook::content::Palette::Asset();
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(palette->_colors.size(), 35u);
    // Components are compared exactly, so two paints count as different however close they are. A
    // set has no room for duplicates, and its size shows them.
    std::set<std::tuple<float, float, float>> colours;
    for (const Color& c : palette->_colors) colours.insert({c.r, c.g, c.b});
    EXPECT_EQ(colours.size(), 35u) << "35 different paints";

    const auto& icons = velbrook::content::WheelIcons::Asset();
    ASSERT_EQ(icons->_vehicles.size(), 15u);
    std::set<std::string> names;
    for (const auto& vehicle : icons->_vehicles) {
        ASSERT_EQ(vehicle._wheels.size(), 10u) << vehicle._vehicleName;
        for (const auto& icon : vehicle._wheels) names.insert(icon->name());
    }
    // 15 vehicles with 10 wheels each. No icon name may be shared, not even between vehicles.
    EXPECT_EQ(names.size(), 150u);

    for (const VehicleDef& def : VehicleCatalog::Garage()) {
        SCOPED_TRACE(def.model);
        GameObject* go = Spawn(def.id);
        auto* look = go->GetComponent<velbrook::VehicleCustomizationComponent>();
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->_vehicleID, def.id);
        EXPECT_EQ(look->_colorsData, palette);
        EXPECT_FALSE(look->_meshToColor.empty());
        EXPECT_EQ(look->_wheelMeshes.size(), 4u);
        EXPECT_EQ(look->_wheelCustomizationMeshes.size(), 10u);
        EXPECT_FALSE(look->_platesMeshes.empty());
        ASSERT_NE(look->_lockedMaterial, nullptr);
        EXPECT_EQ(look->_lockedMaterial->name(), "Base_Locked");
        // The number of sensor sets comes from the data and may be 0, in which case the
        // customisation of sensors must be off too.
        EXPECT_EQ(look->_parkingSensors.size(), static_cast<size_t>(def.sensorSets));
        EXPECT_EQ(look->_customizeParkingSensors, def.sensorSets > 0);
        Destroy(go);
        Step();
    }
}

// Sensor set 3 on a car with a wall close behind it and nothing ahead.
TEST_F(VehicleTemplatesTest, TheSensorsHearAWallBehindButNeverTheRoad) {
    auto* record = velbrook::Singleton<velbrook::PlayerDataManager>::Instance();
    // Stored before the spawn, so the vehicle comes up with set 3 fitted.
    record->SetVehicleSensors(0, 3);
    GameObject* go = Spawn(0);
    const VehicleDef& def = *VehicleCatalog::Find(0);
    Step(10);
    auto* vc = go->GetComponent<VehicleController>();
    auto* set = vc->steering.ParkingSensorBaseAs<velbrook::ParkingSensorBase>();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->gameObject()->name(), "Sensors_3");
    // Long enough for the zones to have met the road, so the silence below is not just a matter of
    // timing.
    StepSeconds(1.5f);
    for (auto* zone : go->GetComponentsInChildren<velbrook::ParkingSensor>()) {
        EXPECT_FALSE(zone->_colliding) << zone->gameObject()->name() << " hears the road";
    }
    // rfind with position 0 tests for a prefix: it gives npos when the clip's name does not start
    // with it.
    for (const auto& played : AudioLog::Current().entries())
        EXPECT_EQ(played.clip.rfind("Sensor_Beep", 0), std::string::npos) << "silent on an empty road";

    // A wall 0.3 m behind the rear bumper: the near band, the fast beep, the meter.
    GameObject* wall = GameObject::Create("Wall");
    // Half the vehicle's length, the gap, and half the wall's own thickness of 0.4. For a length
    // of 4 the centre is at -2.5 and the near face at -2.3, which is 0.3 behind a bumper at -2.
    wall->transform()->SetPosition({0, 0.75f, -def.size.z * 0.5f - 0.3f - 0.2f});
    wall->AddComponent<BoxCollider>()->SetSize({4, 1.5f, 0.4f});
    StepSeconds(2.5f);
    auto* rear = go->transform()->Find("Sensors_3/SensorsParent/Rear/Rear_2_1")->gameObject()
                     ->GetComponent<velbrook::ParkingSensor>();
    EXPECT_TRUE(rear->_colliding);
    auto* beeps = go->transform()->Find("Sensors_3/BeepRear")->gameObject()->GetComponent<AudioSource>();
    ASSERT_NE(beeps->clip(), nullptr);
    EXPECT_EQ(beeps->clip()->name(), "Sensor_Beep_Fast");
    EXPECT_TRUE(beeps->isPlaying());
    // The wall is at the back, so the front must stay silent; this shows that the two ends are
    // judged separately.
    auto* front = go->transform()->Find("Sensors_3/BeepFront")->gameObject()->GetComponent<AudioSource>();
    EXPECT_FALSE(front->isPlaying());
    auto* meter = go->transform()->Find("Sensors_3/DistanceMeter")->gameObject()->GetComponent<TextLabel3D>();
    // The gap left by the wall's position, shown with one decimal.
    EXPECT_EQ(meter->text(), "0.3");
}

TEST_F(VehicleTemplatesTest, ABadGarageEntryIsLoggedAndLeftOutTheOthersLoad) {
    // A complete entry that passes all checks. Each case spoils one thing in it, so the single
    // error can be traced to that change.
    const std::string good = R"({"id": 0, "model": "A", "mass": 1000, "size": [1.7, 1.4, 4], "clearance": 0.15,
        "wheelbase": 2.5, "track": 1.5, "wheelRadius": 0.3, "frontOverhang": 0.7,
        "engine": {"type": "combustion", "power": 60, "maxPowerRpm": 5500, "revLimiterRpm": 6500},
        "drive": "front", "gears": [3, 2, 1], "reverseGear": 3, "finalDrive": 4, "maxSteer": 35,
        "brakeTorque": 1500, "views": ["outside", "inside"], "cameraDistance": 6, "plates": ["rear"],
        "sensorSets": 2})";
    struct Case {
        const char* change;  // replaces the first match in the good entry
        const char* with;
        const char* reason;
    };
    // Each row breaks one rule. For the wheelbase, 0.7 of front overhang plus 3.5 gives 4.2, more
    // than the length of 4, while the good 2.5 gives 3.2 and fits.
    const Case cases[] = {
        {R"("drive": "front")", R"("drive": "sideways")", "'drive' must be front, rear or all"},
        {R"("mass": 1000)", R"("mass": -5)", "'mass' must be above 0"},
        {R"("type": "combustion")", R"("type": "steam")", "engine 'type' must be"},
        {R"("views": ["outside", "inside"])", R"("views": ["inside"])", "first of 'views' must be outside"},
        {R"("sensorSets": 2)", R"("sensorSets": 4)", "'sensorSets' must be 0 to 3"},
        {R"("size": [1.7, 1.4, 4])", R"("size": [1.7, 1.4])", "'size' must be three numbers"},
        {R"("gears": [3, 2, 1])", R"("gears": [3, 0])", "gear ratios must be above 0"},
        {R"("wheelbase": 2.5)", R"("wheelbase": 3.5)", "do not fit in the length"},
        {R"("model": "A",)", R"("model": "A", "colour": 3,)", "unknown field 'colour'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The counts below are per case, so errors of the previous one must not remain.
        Log::ClearCapture();
        std::string bad = good;
        // If the text to change is not in the good entry, find gives npos and replace throws, so a
        // mistyped case fails instead of testing an unchanged entry.
        bad.replace(bad.find(c.change), std::string(c.change).size(), c.with);
        std::string second = good;
        // 7 is the length of the replaced text, from the opening quote to the digit. The new id
        // tells the surviving entry from the spoiled one.
        second.replace(second.find(R"("id": 0)"), 7, R"("id": 1)");
        // The bad entry comes first, which shows that the parser carries on after it.
        auto garage = VehicleCatalog::Parse(R"({"vehicles": [)" + bad + "," + second + "]}", "test.json");
        ASSERT_EQ(garage.size(), 1u) << "the good entry still loads";
        EXPECT_EQ(garage[0].id, 1);
        ASSERT_EQ(ErrorCount(), 1);
        // The number in the message is the position in the list. This line and the next count the
        // same single error, once by its place and once by its reason.
        EXPECT_EQ(Log::Count(LogLevel::Error, "test.json, vehicle entry 0: "), 1);
        EXPECT_EQ(Log::Count(LogLevel::Error, c.reason), 1) << Joined(Lines(LogLevel::Error));
    }
    Log::ClearCapture();
    // Valid JSON of the wrong shape: a list at the top where an object is expected.
    EXPECT_TRUE(VehicleCatalog::Parse("[1, 2]", "list.json").empty());
    EXPECT_EQ(Log::Count(LogLevel::Error, "list.json: not a garage file"), 1);
}

TEST_F(VehicleTemplatesTest, AGarageFileThatCantBeReadIsOneErrorNamingItAndGivesNoVehicles) {
    const std::filesystem::path file = dataDir / "vehicles.json";
    const struct {
        const char* what;
        // Puts the file into the state under test. It does nothing for the missing file, as the
        // loop has just removed it.
        std::function<void()> make;
        std::string line;
    } cases[] = {
        {"missing", [] {}, "Can't read the garage file " + file.string() + "."},
        {"too large", [&] { std::ofstream(file) << std::string(VehicleCatalog::MAX_FILE_BYTES + 1, ' '); },
         "Can't read the garage file " + file.string() + ": it is larger than 262144 bytes."},
        {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", file); },
         "Can't read the garage file " + file.string() + ": it is not a regular file."},
    };
    // The second case is one byte over the limit. The third links to a device that never ends, so
    // the loader must look at the kind of file before it tries to read it all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Log::ClearCapture();
        // Clears what the previous case left, since a link cannot be created where a file exists.
        // For a link this removes the link and not its target.
        std::filesystem::remove(file);
        c.make();
        EXPECT_TRUE(VehicleCatalog::Load(file).empty());
        // Compares the whole list, so an additional error line fails as much as a different
        // wording.
        EXPECT_EQ(Lines(LogLevel::Error), std::vector<std::string>{c.line});
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace content_test
