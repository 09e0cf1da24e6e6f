// The ambient kinds of the level layouts: what each builds, and a gate that needs an action.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/levels/AmbientObjects.h"
#include "content/levels/GatePad.h"
#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelLayoutFile.h"
#include "game/Scripts/Small/EnableOnTrigger.h"
#include "game/Scripts/Small/FlashingObject.h"
#include "game/Scripts/Small/RedLightTrigger.h"
#include "game/Scripts/Small/RoofLight.h"
#include "game/Scripts/Small/Roadblock_Lights.h"
#include "game/Scripts/Small/SplineAnimateController.h"
#include "game/Scripts/Small/SplineCustomInstantiate.h"
#include "game/Scripts/Small/TrafficLight.h"
#include "platform/feedback/MessageReceiver.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/TargetIndicator.h"
#include "tests/content/ContentFixture.h"

using namespace engine;
using velbrook::content::AmbientObjects;
using velbrook::content::LevelBuilder;
using velbrook::content::LevelLayoutFile;

namespace content_test {
namespace {

// Both tests parse the same layout text and build levels from it with the fixture's loader. The
// first inspects what was built, the second moves a body through a gate.
class LevelAmbientTest : public ContentFixture {
protected:
    // Compares each axis on its own with a tolerance of 0.001, so a failure shows which coordinate
    // is off.
    static void ExpectNear(const Vector3& a, const Vector3& b) {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
        EXPECT_NEAR(a.z, b.z, 1e-3f);
    }
};

// One layout holding each kind under test, shared by levels 1 and 2, with "alternate" mirroring
// the second. Values differ within an entry, such as 7, 3 and 9 for the light, so that two swapped
// fields would be noticed. Some entries leave out name or selfOpening to exercise the defaults.
const char* kAmbient = R"({
  "mode": 5,
  "layouts": {
    "street": {
      "objects": [
        {"kind": "spawner", "spawn": false},
        {"kind": "parkingSpot", "position": [-40, 0, -30], "size": [3, 2, 6]},
        {"kind": "trafficLight", "position": [2, 0, 5], "green": 7, "yellow": 3, "red": 9, "zone": [8, 2, 1.5]},
        {"kind": "gate", "name": "Depot", "id": "D1", "position": [0, 0, 20], "size": [10, 4, 8]},
        {"kind": "gate", "name": "Yard", "id": "Y1", "position": [-20, 0, 0], "size": [6, 3, 8], "selfOpening": false},
        {"kind": "roadblock", "position": [5, 0, -5], "changeTime": 0.7, "twoAtATime": true},
        {"kind": "beacon", "position": [6, 0, -6], "flashSpeed": 0.4},
        {"kind": "roofLight", "position": [8, 0, 8], "flickerTime": 0.25},
        {"kind": "splineRider", "name": "Cart", "points": [[3, 0, 0], [3, 0, 30]], "duration": 10,
         "rideTime": [2, 4], "pauseTime": 1},
        {"kind": "splineDecoration", "name": "Trees", "points": [[10, 0, 0], [10, 0, 20]],
         "items": ["Tree", "Bush", "LampPost"], "method": "count", "spacing": 5, "side": 2}
      ]
    }
  },
  "levels": [{"from": 1, "to": 2, "layout": "street", "mirror": "alternate"}]
})";

}  // namespace

TEST_F(LevelAmbientTest, EveryAmbientKindIsBuiltFromTheLayoutAndMirroredWithTheLevel) {
    auto file = LevelLayoutFile::Parse(kAmbient, "ambient.json");
    ASSERT_NE(file, nullptr);
    // Runs the same checks on the plain and the mirrored level; the trace tells which of them
    // failed.
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        // Mirroring flips x and leaves y and z alone, so expected positions multiply x by this
        // sign. The light at (2, 0, 5) is expected at (-2, 0, 5) in level 2.
        const float sign = n == 2 ? -1.0f : 1.0f;
        Scene scene = Load(file, n);
        Step();  // the level's first frame

        GameObject* light = Root(scene, "TrafficLight");
        ASSERT_NE(light, nullptr);
        auto* tl = light->GetComponent<velbrook::TrafficLight>();
        ASSERT_NE(tl, nullptr);
        EXPECT_EQ(tl->_greenLightTime, 7);
        // The layout's yellow time ends up in the change time, between the green and the red one.
        EXPECT_EQ(tl->_changeTime, 3);
        EXPECT_EQ(tl->_redLightTime, 9);
        ExpectNear(light->transform()->position(), {2 * sign, 0, 5});
        ASSERT_TRUE(tl->RedLightTrigger);
        EXPECT_FALSE(tl->RedLightTrigger->activeSelf()) << "off until the first red";
        EXPECT_NE(tl->RedLightTrigger->GetComponent<velbrook::RedLightTrigger>(), nullptr);
        auto* zone = tl->RedLightTrigger->GetComponent<BoxCollider>();
        ASSERT_NE(zone, nullptr);
        EXPECT_TRUE(zone->isTrigger());
        // The zone's size carries no sign: mirroring moves a box but must not give it a negative
        // extent.
        ExpectNear(zone->size(), {8, 2, 1.5f});
        EXPECT_TRUE(tl->GreenLight->activeSelf());

        GameObject* depot = Root(scene, "Depot");
        ASSERT_NE(depot, nullptr);
        auto* gate = depot->GetComponent<velbrook::EnableOnTrigger>();
        ASSERT_NE(gate, nullptr);
        // The Depot entry says nothing about selfOpening, so this is the default. Yard below turns
        // it off explicitly.
        EXPECT_TRUE(gate->_EnableWithoutInteraction);
        EXPECT_EQ(gate->_ObjectID, "D1");
        EXPECT_TRUE(depot->GetComponent<BoxCollider>()->isTrigger());
        // The tween is found by an id made of "ToggleBarrier" and the gate's own id. On the second
        // pass the count of one also proves that level 1's tween went away with its level.
        auto arm = Engine::Get().GetService<TweenService>().WithId("ToggleBarrierD1");
        ASSERT_EQ(arm.size(), 1u) << "one arm tween";
        EXPECT_FALSE(arm[0]->playing) << "kept paused for the first vehicle";
        // Without automatic killing the tween outlives its first run and can be played again for
        // the next vehicle.
        EXPECT_FALSE(arm[0]->autoKill);

        GameObject* yard = Root(scene, "Yard");
        ASSERT_NE(yard, nullptr);
        auto* yardGate = yard->GetComponent<velbrook::EnableOnTrigger>();
        EXPECT_FALSE(yardGate->_EnableWithoutInteraction);
        ASSERT_TRUE(yardGate->_receiver);
        EXPECT_EQ(yardGate->_receiver->channel, "OpenGateY1");
        // The receiver exists from the start but stays deaf until a vehicle is inside the gate's
        // box, as the second test shows.
        EXPECT_FALSE(yardGate->_receiver->isListening());
        ASSERT_TRUE(yardGate->_targetIndicator);
        EXPECT_FALSE(yardGate->_targetIndicator->enabled());
        auto* pad = yard->GetComponentInChildren<velbrook::content::GatePad>();
        ASSERT_NE(pad, nullptr);
        // Pad and receiver are linked by this channel name alone, "OpenGate" plus the gate's id.
        // If one side changed its spelling, the gate would stay shut.
        EXPECT_EQ(pad->channel, "OpenGateY1");

        // The entry gives no name, so the object is found under its kind's default. The same holds
        // for the beacon and for the roof light, whose root is called ServiceVan.
        auto* roadblock = Root(scene, "Roadblock")->GetComponent<velbrook::Roadblock_Lights>();
        ASSERT_NE(roadblock, nullptr);
        EXPECT_FLOAT_EQ(roadblock->_changeTime, 0.7f);
        EXPECT_TRUE(roadblock->_twoAtATime);
        EXPECT_TRUE(roadblock->_light_0 && roadblock->_light_1);
        auto* beacon = Root(scene, "Beacon")->GetComponent<velbrook::FlashingObject>();
        ASSERT_NE(beacon, nullptr);
        EXPECT_FLOAT_EQ(beacon->_flashSpeed, 0.4f);
        GameObject* van = Root(scene, "ServiceVan");
        ASSERT_NE(van, nullptr);
        EXPECT_FALSE(van->GetComponent<BoxCollider>()->isTrigger()) << "parked like the other cars";
        auto* roof = van->GetComponentInChildren<velbrook::RoofLight>();
        ASSERT_NE(roof, nullptr);
        // The two lamps start in opposite states, one on and one off.
        EXPECT_TRUE(roof->_light_1->activeSelf());
        EXPECT_FALSE(roof->_light_2->activeSelf());

        auto* cart = Root(scene, "Cart")->GetComponent<velbrook::SplineAnimateController>();
        ASSERT_NE(cart, nullptr);
        // A pair in the layout becomes a range, here 2 to 4. The single pauseTime of 1 fills both
        // ends of its range.
        EXPECT_FLOAT_EQ(cart->_minRideTime, 2.0f);
        EXPECT_FLOAT_EQ(cart->_maxRideTime, 4.0f);
        EXPECT_FLOAT_EQ(cart->_minPauseTime, 1.0f);
        EXPECT_FLOAT_EQ(cart->_maxPauseTime, 1.0f);
        EXPECT_EQ(cart->_rotateObjects.size(), 4u) << "its wheels";
        ASSERT_TRUE(cart->_sa);
        ASSERT_EQ(cart->_sa->points.size(), 2u);
        // Path points are mirrored like positions: the end (3, 0, 30) becomes (-3, 0, 30).
        ExpectNear(cart->_sa->points[1], {3 * sign, 0, 30});
        EXPECT_FLOAT_EQ(cart->_sa->duration, 10.0f);
        EXPECT_TRUE(cart->_sa->isPlaying());

        auto* trees = Root(scene, "Trees")->GetComponent<velbrook::SplineCustomInstantiate>();
        ASSERT_NE(trees, nullptr);
        std::vector<GameObject*> copies = trees->instances();
        // With the "count" method the spacing value is the number of copies, so 5 gives five.
        ASSERT_EQ(copies.size(), 5u);
        std::string order;
        for (GameObject* c : copies) order += c->name().substr(0, 1);
        // Items repeat in the order listed. Copies 0 to 4 take items 0, 1, 2, 0, 1: Tree, Bush,
        // LampPost, Tree, Bush.
        EXPECT_EQ(order, "TBLTB");
        // Two metres to the left of a path heading +z: toward -x, or +x when mirrored.
        ExpectNear(copies[4]->transform()->position(), {sign * 10 - sign * 2, 0, 20});
    }
    EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
    EXPECT_EQ(WarningCount(), 0) << Joined(Lines(LogLevel::Warning));
}

// Takes a body through four places in turn: far away, inside the gate's box, onto the pad, and
// away again. The order matters, because the wait beside the pad has to come before anything lifts
// the arm.
TEST_F(LevelAmbientTest, AVehicleOnTheGatesPadLiftsTheArmOnlyWhileItIsInside) {
    auto file = LevelLayoutFile::Parse(kAmbient, "ambient.json");
    ASSERT_NE(file, nullptr);
    // Level 1 is not mirrored, so the yard stands at x = -20, the x that the body below is moved
    // along.
    Scene scene = Load(file, 1);
    GameObject* yard = Root(scene, "Yard");
    ASSERT_NE(yard, nullptr);
    auto* gate = yard->GetComponent<velbrook::EnableOnTrigger>();
    Transform* arm = yard->transform()->Find("BarrierArm");
    ASSERT_NE(arm, nullptr);

    // A stand-in for the vehicle: a kinematic body with a vehicle collider, moved along z.
    GameObject* car = GameObject::Create("Car");
    // Kinematic, so gravity and contacts leave it where the test puts it.
    car->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(car->transform(), false);
    // The tag goes on the child that has the collider, not on the object with the rigid body.
    body->SetTag("VehicleColliders");
    body->AddComponent<BoxCollider>()->SetSize({1.8f, 1.4f, 1.0f});
    // Sets the position directly, then steps three times so that the triggers can notice the
    // change before anything is checked.
    auto moveTo = [&](float z) {
        car->transform()->SetPosition({-20, 0.8f, z});
        Step(3);
    };
    moveTo(-15);
    EXPECT_FALSE(gate->isOpen());

    moveTo(3.5f);  // inside the gate's box, short of the pad
    EXPECT_TRUE(gate->_receiver->isListening());
    EXPECT_TRUE(gate->_targetIndicator->enabled());
    // Allows the arm the same 1.5 seconds as on the pad later, so the pad is the only difference
    // between the two results.
    StepSeconds(1.5f);
    EXPECT_NEAR(arm->localEulerAngles().z, 0.0f, 1e-3f) << "nothing lifts it without the pad";

    moveTo(-2.0f);  // onto the pad
    StepSeconds(1.5f);
    // Folds the angle into -180 to 180 before taking its size. An arm at 270 counts as 90 and
    // passes, while one at 350 counts as 10 and fails.
    EXPECT_GT(std::fabs(std::remainder(arm->localEulerAngles().z, 360.0f)), 80.0f) << "lifted";

    moveTo(-15);
    // Leaving the box must undo both changes made on entering; otherwise a later message could
    // open the gate with nobody there.
    EXPECT_FALSE(gate->_receiver->isListening());
    EXPECT_FALSE(gate->_targetIndicator->enabled());
    EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
}

}  // namespace content_test
