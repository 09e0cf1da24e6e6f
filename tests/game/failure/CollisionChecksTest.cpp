/*
 * Exercises the vehicle's collision check, the prop check and the two trigger zones, and reads the
 * results from the HUD's counter, the spawned effects, the log and the components' own flags.
 * Contacts and colliders are often built by hand and passed straight to the engine callbacks,
 * which fixes what is touched and when; some tests let the physics deliver them instead. Setup
 * order matters: the effect template is registered before the objects that load it, and frames
 * must pass before a component has found the HUD. Several tests add the HUD late on purpose, to
 * show what happens to hits that come before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "game/Scripts/Small/FailTrigger.h"
#include "game/Scripts/Small/ObjectCollisionCheck.h"
#include "game/Scripts/Small/RedLightTrigger.h"
#include "tests/game/failure/FailureScene.h"

namespace failure_test {
namespace {

using velbrook::FailTrigger;
using velbrook::HitEffect;
using velbrook::ObjectCollisionCheck;
using velbrook::RedLightTrigger;

class CarCollisionCheckTest : public FailureFixture {
protected:
    /// The driven car with its check and the loaded effect, in a car level with a HUD.
    void SetUp() override {
        FailureFixture::SetUp();
        // Has to come before MakeLevel creates the car, because the check loads this template once
        // it has started. Without it the prefab stays empty and no hit shows an effect.
        HitEffect::RegisterTemplate();
        MakeLevel(kCarMode);
        Step(2);  // the effect has loaded
        // A fatal failure in SetUp keeps the test body from running, so no test counts effects
        // that could never have appeared.
        ASSERT_TRUE(check->_collisionFxPrefab);
    }
};

TEST_F(CarCollisionCheckTest, BrushingAWallReportsOnceWithOneEffectAndOneLine) {
    GameObject* wall = MakeWall("Wall", {0, 1, 8}, "Building");
    // The point differs from both the wall's centre and ContactWith's default, so the position
    // compared below can only have come from the contact.
    check->OnCollisionEnter(ContactWith(wall, {0.5f, 1.0f, 7.7f}));
    EXPECT_EQ(ui->collisionCount, 1);
    // Fatal on purpose: LastEffect returns null when there is no effect, and the next lines
    // dereference it.
    ASSERT_EQ(EffectCount(), 1);
    EXPECT_EQ(LastEffect()->transform()->position(), Vector3(0.5f, 1.0f, 7.7f));
    // Having no parent, the effect stays where the contact was and does not travel with the car.
    EXPECT_EQ(LastEffect()->transform()->parent(), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Info, "Car collided with Wall, tag = Building"), 1);
    // Driving along it again.
    check->OnCollisionEnter(ContactWith(wall));
    // A different object is dropped as well, because the first hit disarmed the whole check and
    // not just that wall.
    check->OnCollisionEnter(ContactWith(MakeWall("Other", {5, 1, 0})));
    EXPECT_EQ(ui->collisionCount, 1);
    EXPECT_EQ(EffectCount(), 1);
    EXPECT_EQ(Log::Count(LogLevel::Info, "collided with"), 1);
}

TEST_F(CarCollisionCheckTest, RoadAndVehicleContactsNeverCount) {
    for (const char* tag : {"Road", "Trailer", "Vehicle", "InactiveVehicle", "VehicleColliders"}) {
        SCOPED_TRACE(tag);
        // All tags share one check. If one of them counted, the check would be disarmed and the
        // tags after it would pass for the wrong reason, so the flag is tested in every round.
        check->OnCollisionEnter(ContactWith(MakeWall(std::string("Thing") + tag, {0, 1, 8}, tag)));
        EXPECT_FALSE(check->_collided);
    }
    EXPECT_EQ(ui->collisionCount, 0);
    EXPECT_EQ(EffectCount(), 0);
}

TEST_F(CarCollisionCheckTest, AParkedVehiclesCheckCountsOnlyOnATrailer) {
    // Placed 10 units to the side. The car from SetUp remains the active vehicle, which the next
    // line confirms.
    VehicleController* parked = vehicle_test::MakeCar({10, 0.1f, 0});
    ASSERT_NE(VehicleController::ActiveVehicle(), parked);
    auto* parkedCheck = parked->gameObject()->AddComponent<CarCollisionCheck>();
    GameObject* wall = MakeWall("Wall", {10, 1, 8});
    Step(1);  // the new check finds the HUD
    parkedCheck->OnCollisionEnter(ContactWith(wall));
    EXPECT_FALSE(parkedCheck->_collided);
    EXPECT_EQ(ui->collisionCount, 0);

    // The wall and the check are the same as before, so the flag alone decides. It also shows that
    // the ignored contact did not leave the wall remembered as the last object hit.
    parkedCheck->_thisIsTrailer = true;
    parkedCheck->OnCollisionEnter(ContactWith(wall));
    EXPECT_TRUE(parkedCheck->_collided);
    EXPECT_EQ(ui->collisionCount, 1);
    // The driven car's own check is still armed.
    EXPECT_FALSE(check->_collided);
}

// Two states are at work here: _collided blocks every contact, while _lastCollisionObject blocks
// just one object and outlives the re-arm by two seconds.
TEST_F(CarCollisionCheckTest, AfterAReArmTheLastObjectStaysIgnoredForTwoSeconds) {
    GameObject* wallA = MakeWall("A", {0, 1, 8});
    GameObject* wallB = MakeWall("B", {8, 1, 0});
    check->OnCollisionEnter(ContactWith(wallA));
    // Called by hand because the HUD schedules this re-arm only in free drive, and the session
    // here is kCarMode.
    check->CanCollideAgain();
    StepSeconds(1.5f);
    check->OnCollisionEnter(ContactWith(wallA));
    EXPECT_FALSE(check->_collided);
    EXPECT_EQ(ui->collisionCount, 1);

    check->OnCollisionEnter(ContactWith(wallB));
    EXPECT_EQ(ui->collisionCount, 2);
    EXPECT_EQ(Log::Count(LogLevel::Info, "Car collided with B"), 1);
    // B's hit cancelled the forgetting: B is still remembered past the first re-arm's 2 s.
    StepSeconds(1.0f);
    // 1.5 s + 1.0 s makes 2.5 s since the first re-arm. Had its two-second wait still been
    // running, the reference would be empty by now.
    EXPECT_EQ(check->_lastCollisionObject.get(), wallB);
    // Starts a fresh two-second wait for B. The contact right after it is ignored, and the 2.1 s
    // step then runs past the end of the wait.
    check->CanCollideAgain();
    check->OnCollisionEnter(ContactWith(wallB));
    EXPECT_FALSE(check->_collided);
    StepSeconds(2.1f);
    EXPECT_FALSE(check->_lastCollisionObject);
    // Forgotten: B counts again, with the first-hit line.
    check->OnCollisionEnter(ContactWith(wallB));
    EXPECT_EQ(ui->collisionCount, 3);
    // The earlier hit on B came while A was still remembered and was logged without the tag. This
    // longer text therefore matches only the latest hit and the count is 1, not 2.
    EXPECT_EQ(Log::Count(LogLevel::Info, "Car collided with B, tag = Untagged"), 1);
}

TEST_F(CarCollisionCheckTest, DrivingIntoAWallIsReportedByThePhysics) {
    MakeWall("Wall", {0, 1, 7});
    StepSeconds(0.5f);  // settled on its wheels
    vehicle->rigidbody->SetVelocity({0, 0, 6});
    // 120 frames are two seconds. At 6 units per second the car would cover 12 units in that time,
    // well beyond the wall at z = 7, which leaves room for it to slow down.
    ASSERT_TRUE(StepUntil([&] { return ui->collisionCount > 0; }, 120));
    EXPECT_EQ(EffectCount(), 1);
    // The wall is 0.5 deep and centred on z = 7, so its near face lies at 7 - 0.25 = 6.75.
    EXPECT_NEAR(LastEffect()->transform()->position().z, 6.75f, 0.3f);
    EXPECT_EQ(Log::Count(LogLevel::Info, "Car collided with Wall, tag = Untagged"), 1);
    StepSeconds(1.0f);
    // The car has had another second against the wall, but the check is disarmed and adds nothing.
    EXPECT_EQ(ui->collisionCount, 1);
}

// Has no setup of its own, so that each test can choose when, or whether, the template and the HUD
// come into being. MakeLevel would create the HUD at once.
class NoHudCollisionTest : public FailureFixture {};

TEST_F(NoHudCollisionTest, WithoutAHudTheHitDisarmsAndShowsButIsNotReported) {
    HitEffect::RegisterTemplate();
    SetSession(kCarMode);
    MakeLevelManager();
    MakeDrivenCar();
    Step(2);
    check->OnCollisionEnter(ContactWith(MakeWall("Wall", {0, 1, 8})));
    EXPECT_TRUE(check->_collided);
    EXPECT_EQ(EffectCount(), 1);
    EXPECT_EQ(Log::Count(LogLevel::Info, "Car collided with Wall"), 1);

    // The HUD scene arrives later; the check finds it on its next frame.
    MakeHud();
    Step(1);
    // The check keeps looking for a HUD after a start without one, so the two scenes may load in
    // either order.
    EXPECT_EQ(check->_uiManager.get(), ui);
    check->CanCollideAgain();
    // Needs a new object, since the first wall is still remembered after the re-arm. The count of
    // 1 also shows that the unreported hit was not delivered late.
    check->OnCollisionEnter(ContactWith(MakeWall("Post", {3, 1, 8})));
    EXPECT_EQ(ui->collisionCount, 1);
}

TEST_F(NoHudCollisionTest, NoEffectBeforeTheTemplateHasLoadedOrWithoutOne) {
    HitEffect::RegisterTemplate();
    SetSession(kCarMode);
    MakeLevelManager();
    MakeDrivenCar();
    MakeHud();
    // One frame fewer than in CarCollisionCheckTest, where the prefab is there after the second.
    Step(1);  // started, the load is still on its way
    ASSERT_FALSE(check->_collisionFxPrefab);
    check->OnCollisionEnter(ContactWith(MakeWall("Wall", {0, 1, 8})));
    EXPECT_EQ(ui->collisionCount, 1);
    EXPECT_EQ(EffectCount(), 0);

    // A vehicle in a world without the template.
    Engine::Reset();
    // Set again after the reset so that the new world uses this test's own profile directory.
    Application::SetPersistentDataPath(profileDir().string());
    // Also points check at the new car; the old pointer belonged to the world that was reset. No
    // HUD is made this time, so the assertions below do not read ui.
    MakeDrivenCar();
    Step(3);
    check->OnCollisionEnter(ContactWith(MakeWall("Wall", {0, 1, 8})));
    EXPECT_TRUE(check->_collided);
    EXPECT_EQ(EffectCount(), 0);
    // A missing template is an accepted state: the hit still disarms the check and nothing is
    // logged as an error.
    EXPECT_EQ(ErrorCount(), 0) << testing::PrintToString(Lines(LogLevel::Error));
}

// Leaves the HUD to the tests, because props must also behave when they are knocked before it
// exists.
class PropTest : public FailureFixture {
protected:
    void SetUp() override {
        FailureFixture::SetUp();
        HitEffect::RegisterTemplate();
        SetSession(kCarMode);
    }
    /// A prop under a parent folder, as level props stand.
    ObjectCollisionCheck* MakeProp(const Vector3& local = {2, 0, 3}) {
        GameObject* folder = GameObject::Create("Props");
        // The offset makes local and world positions differ: a prop at local (2, 0, 3) stands at
        // world (12, 0, 3). A mix-up of the two would show in the tests.
        folder->transform()->SetPosition({10, 0, 0});
        GameObject* cone = GameObject::Create("Cone");
        cone->transform()->SetParent(folder->transform(), false);
        cone->transform()->SetLocalPosition(local);
        return cone->AddComponent<ObjectCollisionCheck>();
    }
};

/// How far the prop is pushed, and whether that counts.
class PropPushTest : public PropTest,
                     public testing::WithParamInterface<std::tuple<float, bool>> {};

TEST_P(PropPushTest, APropCountsOnceWhenPushedMoreThanAQuarter) {
    const auto [push, counts] = GetParam();
    MakeHud();
    ObjectCollisionCheck* prop = MakeProp();
    // Gives the prop time to record _initialPosition, find the HUD and receive the effect prefab
    // before it is pushed.
    Step(3);
    prop->transform()->SetLocalPosition(prop->_initialPosition + Vector3(push, 0, 0));
    Step(1);
    EXPECT_EQ(ui->collisionCount, counts ? 1 : 0);
    EXPECT_EQ(EffectCount(), counts ? 1 : 0);
    if (counts) {
        const Vector3 at = LastEffect()->transform()->position();
        // The effect appears at the prop's world position: folder 10 + local 2 + push, so 12.26
        // for a push of 0.26 and 9 for -3.
        EXPECT_NEAR(at.x, 12 + push, 1e-4f);
        EXPECT_NEAR(at.z, 3, 1e-4f);
    }
    // With the frame above, this is about 0.17 s after the push and the prop is still shown. The
    // next step reaches about 0.27 s, by when a knocked one is hidden.
    StepSeconds(0.15f);
    EXPECT_TRUE(prop->gameObject()->activeSelf());
    StepSeconds(0.1f);
    EXPECT_EQ(prop->gameObject()->activeSelf(), !counts);
    StepSeconds(1.0f);
    EXPECT_EQ(ui->collisionCount, counts ? 1 : 0);
}

// The limit is exclusive: exactly 0.25 does not count. From a local x of 2 the sum 2.25 is exact
// in a float, so rounding cannot tip that case. The negative push shows that distance matters, not
// direction.
INSTANTIATE_TEST_SUITE_P(Pushes, PropPushTest,
                         testing::Values(std::make_tuple(0.2f, false),
                                         std::make_tuple(0.25f, false),
                                         std::make_tuple(0.26f, true),
                                         std::make_tuple(-3.0f, true)));

TEST_F(PropTest, TurningAPropOrMovingItsParentIsNoKnock) {
    MakeHud();
    ObjectCollisionCheck* prop = MakeProp();
    Step(3);
    prop->transform()->SetLocalEulerAngles({90, 0, 0});
    // Moves the prop 20 units in the world while its local position stays the same, and the local
    // position is what the check compares.
    prop->transform()->parent()->SetPosition({30, 5, 0});
    StepSeconds(1.0f);
    EXPECT_EQ(ui->collisionCount, 0);
    EXPECT_TRUE(prop->_active);
}

TEST_F(PropTest, PropsKnockedAfterTheEndOrBeforeTheHudAreHiddenUncounted) {
    ObjectCollisionCheck* early = MakeProp({0, 0, 0});
    Step(2);
    // A push of 1 is over the limit, so the prop is hidden even though there is no HUD to tell.
    early->transform()->SetLocalPosition({1, 0, 0});
    StepSeconds(0.5f);
    EXPECT_FALSE(early->gameObject()->activeSelf());

    MakeHud();
    ObjectCollisionCheck* late = MakeProp();
    Step(3);
    // Ends the attempt and raises the count to 1. From here on the HUD refuses further reports.
    ui->ShowLevelFailedScreen(true, false);
    late->transform()->SetLocalPosition({5, 0, 5});
    StepSeconds(0.5f);
    EXPECT_FALSE(late->gameObject()->activeSelf());
    EXPECT_EQ(ui->collisionCount, 1);  // the failure alone
}

class ZoneTest : public FailureFixture {
protected:
    static Collider* ColliderTagged(const std::string& tag) {
        // Boxes are made 50 units up, clear of the ground and the zones, so that only the direct
        // calls trigger anything.
        GameObject* go = vehicle_test::MakeBox("Part" + tag, {0, 50, 0}, {0.5f, 0.5f, 0.5f});
        go->SetTag(tag);
        return go->GetComponent<Collider>();
    }
};

TEST_F(ZoneTest, EveryVehicleColliderEnteringAFailZoneCallsTheHud) {
    SetSession(kCarMode);
    MakeHud();
    auto* zone = GameObject::Create("FailZone")->AddComponent<FailTrigger>();
    Step(1);
    for (int i = 0; i < 3; ++i) zone->OnTriggerEnter(*ColliderTagged("VehicleColliders"));
    zone->OnTriggerEnter(*ColliderTagged("Untagged"));
    // Three vehicle colliders and one untagged one give four lines, so the zone logs before it
    // looks at the tag.
    EXPECT_EQ(Log::Count(LogLevel::Info, "Fail trigger enter"), 4);
    EXPECT_TRUE(ui->_levelFinished);
    // The first report ends the level and the HUD drops the ones that follow, hence 1 and not 3.
    EXPECT_EQ(ui->collisionCount, 1);
}

TEST_F(ZoneTest, AFailZoneIgnoresEnteringCollidersUntilTheHudExists) {
    SetSession(kCarMode);
    auto* zone = GameObject::Create("FailZone")->AddComponent<FailTrigger>();
    Step(1);
    zone->OnTriggerEnter(*ColliderTagged("VehicleColliders"));
    EXPECT_EQ(Log::Count(LogLevel::Info, "Fail trigger enter"), 1);
    MakeHud();
    Step(1);
    // The early entry was logged but not kept, so the HUD's arrival does not end the level. A
    // collider has to enter again.
    EXPECT_FALSE(ui->_levelFinished);
    zone->OnTriggerEnter(*ColliderTagged("VehicleColliders"));
    EXPECT_TRUE(ui->_levelFinished);
}

TEST_F(ZoneTest, ACarRollingIntoAFailZoneEndsTheAttempt) {
    MakeLevel(kCarMode);
    GameObject* part = GameObject::Create("Bumper");
    // The zone goes by the tag of the entering collider, so the car needs a tagged part of its
    // own.
    part->SetTag("VehicleColliders");
    part->transform()->SetParent(vehicle->transform(), false);
    part->transform()->SetLocalPosition({0, 0.8f, 2.2f});
    part->AddComponent<BoxCollider>()->SetSize({1.6f, 0.4f, 0.2f});
    GameObject* zoneObject = vehicle_test::MakeBox("FailZone", {0, 1, 8}, {6, 3, 2});
    // As a trigger the box lets the car in and reports an entry; as a solid one it would be a
    // wall.
    zoneObject->GetComponent<BoxCollider>()->SetIsTrigger(true);
    zoneObject->AddComponent<FailTrigger>()->_bc = zoneObject->GetComponent<BoxCollider>();
    StepSeconds(0.5f);
    vehicle->rigidbody->SetVelocity({0, 0, 5});
    // The part's front is at 2.2 + 0.1 = 2.3 and the zone begins at 8 - 1 = 7. The gap of 4.7
    // takes about a second at 5 units per second, and 120 frames allow two.
    ASSERT_TRUE(StepUntil([&] { return ui->_levelFinished; }, 120));
    // Not an exact count, because every collider of the car that enters adds a line.
    EXPECT_GE(Log::Count(LogLevel::Info, "Fail trigger enter"), 1);
}

TEST_F(ZoneTest, ARedLightZoneReportsTheFirstPassOfEachRedPhase) {
    SetSession(kCarMode);
    MakeHud();
    GameObject* zoneObject = GameObject::Create("RedLightZone");
    // Starts switched off, so that switching it on below marks the beginning of a red phase.
    zoneObject->SetActive(false);
    auto* zone = zoneObject->AddComponent<RedLightTrigger>();
    Step(1);
    Collider* car = ColliderTagged("RedLightCollider");

    zoneObject->SetActive(true);  // red
    Step(1);
    EXPECT_TRUE(zone->_active);
    // The tag that trips a fail zone has no effect here; this zone reacts to RedLightCollider.
    zone->OnTriggerEnter(*ColliderTagged("VehicleColliders"));
    EXPECT_TRUE(zone->_active);
    zone->OnTriggerEnter(*car);
    EXPECT_FALSE(zone->_active);
    zone->OnTriggerEnter(*car);
    EXPECT_FALSE(zone->_active);

    zoneObject->SetActive(false);  // yellow, then the next red
    zoneObject->SetActive(true);
    // No frame is stepped after the switch, so re-arming must happen as the object is enabled and
    // not in a later update.
    EXPECT_TRUE(zone->_active);
    zone->OnTriggerEnter(*car);
    EXPECT_FALSE(zone->_active);
    // The HUD takes note of nothing.
    EXPECT_EQ(ui->collisionCount, 0);
    EXPECT_FALSE(ui->_levelFinished);
}

TEST_F(ZoneTest, ARedLightZoneStaysArmedUntilTheHudExists) {
    SetSession(kCarMode);
    auto* zone = GameObject::Create("RedLightZone")->AddComponent<RedLightTrigger>();
    Step(1);
    zone->OnTriggerEnter(*ColliderTagged("RedLightCollider"));
    // A pass without a HUD does not use up the red phase, so the pass after MakeHud is still
    // taken.
    EXPECT_TRUE(zone->_active);
    MakeHud();
    Step(1);
    zone->OnTriggerEnter(*ColliderTagged("RedLightCollider"));
    EXPECT_FALSE(zone->_active);
}

}  // namespace
}  // namespace failure_test
