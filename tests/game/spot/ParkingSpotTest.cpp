// The parking spot's test: inside by world boxes, the whole rotation angle, stillness, the one-
// and several-collider rules with their pass flags by list position, the wrong-way timer, and
// hiding and showing.
#include <gtest/gtest.h>

#include "tests/game/spot/SpotScene.h"

namespace velbrook::spot_test {
namespace {

// ---- the angle limits ----

struct AngleCase {
    const char* name;
    float spotYaw;
    Vector3 carEuler;  // pitch, heading, roll in degrees
    bool green;        // aligned: the still car passes
    bool wrongWay;     // reversed: the wrong-way timer drains
};

class SpotAngleTest : public SpotTest, public testing::WithParamInterface<AngleCase> {};

TEST_P(SpotAngleTest, AStillCarInsideTheBox) {
    const AngleCase& c = GetParam();
    MakeSpotHud();
    // A box large enough to hold the car at any angle: only the angle decides.
    MakeSpot({}, c.spotYaw, {10, 10, 10});
    Probe car = Car({}, c.carEuler);
    Step();

    Enter(car);
    Stay(car);
    EXPECT_EQ(Green(), c.green);
    EXPECT_EQ(spot->_startedCountdown, c.green);
    EXPECT_EQ(CountdownRunning(), c.green);
    EXPECT_EQ(Marking(), c.green ? "green" : "yellow");
    if (c.wrongWay)
        EXPECT_FLOAT_EQ(spot->_parkedWrongWayTimer, 1.5f - Time::deltaTime());
    else
        EXPECT_FLOAT_EQ(spot->_parkedWrongWayTimer, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, SpotAngleTest,
    testing::Values(AngleCase{"Straight", 0, {0, 0, 0}, true, false},
                    AngleCase{"Turned30", 0, {0, 30, 0}, true, false},
                    AngleCase{"Turned39_9", 0, {0, 39.9f, 0}, true, false},
                    AngleCase{"TurnedBack39_9", 0, {0, -39.9f, 0}, true, false},
                    AngleCase{"Turned40", 0, {0, 40, 0}, false, false},
                    AngleCase{"Across90", 0, {0, 90, 0}, false, false},
                    AngleCase{"Turned140", 0, {0, 140, 0}, false, false},
                    AngleCase{"Turned140_1", 0, {0, 140.1f, 0}, false, true},
                    AngleCase{"NoseOut170", 0, {0, 170, 0}, false, true},
                    AngleCase{"NoseOut180", 0, {0, 180, 0}, false, true},
                    // The whole rotation counts, not only the heading.
                    AngleCase{"Rolled30", 0, {0, 0, 30}, true, false},
                    AngleCase{"Pitched39_9", 0, {39.9f, 0, 0}, true, false},
                    AngleCase{"Pitched40", 0, {40, 0, 0}, false, false},
                    AngleCase{"Heading30Pitch30", 0, {30, 30, 0}, false, false},
                    // Measured from the spot's own direction.
                    AngleCase{"SpotTurned90Car129_9", 90, {0, 129.9f, 0}, true, false},
                    AngleCase{"SpotTurned90Car130", 90, {0, 130, 0}, false, false},
                    AngleCase{"SpotTurned90Car230", 90, {0, 230, 0}, false, false},
                    AngleCase{"SpotTurned90Car230_1", 90, {0, 230.1f, 0}, false, true},
                    AngleCase{"SpotTurned90CarAt0", 90, {0, 0, 0}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpotRotationAngle, WholeAngleBetweenOrientations) {
    struct Row {
        Quaternion a, b;
        float degrees;
    };
    const Row rows[] = {
        {Quaternion::identity(), Quaternion::identity(), 0.0f},
        {Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 50, 0), 40.0f},
        {Quaternion::Euler(0, 170, 0), Quaternion::Euler(0, -170, 0), 20.0f},
        // q and -q are the same orientation.
        {Quaternion::Euler(0, 30, 0), Quaternion{0, -0.25881904f, 0, -0.96592583f}, 0.0f},
        {Quaternion::identity(), Quaternion::Euler(0, 0, 180), 180.0f},
        {Quaternion::identity(), Quaternion::Euler(90, 0, 0), 90.0f},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(ParkingSpot::RotationAngle(row.a, row.b), row.degrees, 1e-3f) << row.degrees;
    // Within a millionth of the same orientation counts as none at all.
    EXPECT_EQ(ParkingSpot::RotationAngle(Quaternion::identity(), Quaternion::Euler(0, 0.1f, 0)),
              0.0f);
}

// ---- stillness ----

struct SpeedCase {
    const char* name;
    Vector3 velocity;
    bool green;
};

class SpotSpeedTest : public SpotTest, public testing::WithParamInterface<SpeedCase> {};

TEST_P(SpotSpeedTest, AnAlignedCarPassesOnlyBelowTheLimit) {
    MakeSpotHud();
    MakeSpot();
    Probe car = Car({}, {0, 10, 0});
    Step();
    car.Speed(GetParam().velocity);
    Enter(car);
    Stay(car);
    EXPECT_EQ(Green(), GetParam().green);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, SpotSpeedTest,
    testing::Values(SpeedCase{"AtRest", {0, 0, 0}, true},
                    SpeedCase{"Creeping0_0099", {0, 0, 0.0099f}, true},
                    SpeedCase{"AtTheLimit", {0.01f, 0, 0}, false},
                    // The length of the velocity, not each axis.
                    SpeedCase{"DiagonalLength0_0104", {0.006f, 0.006f, 0.006f}, false},
                    SpeedCase{"Rolling", {0, 0, 0.5f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- one collider ----

TEST_F(SpotTest, OneCarTurnsGreenOnceStaysGreenWhileInsideAndYellowWhenItReachesOut) {
    MakeSpotHud();
    MakeSpot({}, 0, {6, 2, 6});  // room to turn the car inside
    Probe car = Car({}, {0, 30, 0});
    Step();
    EXPECT_EQ(Marking(), "yellow");

    car.Speed({0, 0, 0.5f});
    Enter(car);
    Stay(car);
    EXPECT_FALSE(Green()) << "still rolling";
    EXPECT_FALSE(CountdownRunning());

    car.Speed({});
    Stay(car);
    ASSERT_TRUE(Green());
    EXPECT_EQ(Marking(), "green");
    EXPECT_TRUE(CountdownRunning());
    EXPECT_EQ(countdownShows->shown, 1);

    // Hide the display by hand: a second StartCountdown would show it again.
    countdown->SetActive(false);
    const int hiddenBefore = countdownShows->hidden;
    const Vector3 turns[] = {{0, 30, 0}, {0, 80, 0}, {0, 175, 0}, {15, 0, 5}};
    for (const Vector3& euler : turns) {
        car.Place({0, 0, 0.5f}, euler);
        car.Speed({1, 0, 0});
        Stay(car);
        EXPECT_TRUE(Green()) << euler.y;
    }
    EXPECT_FALSE(countdown->activeSelf()) << "StartCountdown came again";
    EXPECT_EQ(WrongWayReports(), 0);
    EXPECT_TRUE(CountdownRunning());

    // The box is 6 long and the car 4.1: at z = 1 its box reaches past the end.
    car.Place({0, 0, 1.0f});
    car.Speed({});
    countdown->SetActive(true);
    Stay(car);
    EXPECT_FALSE(Green());
    EXPECT_FALSE(spot->_startedCountdown);
    EXPECT_EQ(Marking(), "yellow");
    EXPECT_FALSE(CountdownRunning());
    EXPECT_FALSE(countdown->activeSelf());
    EXPECT_EQ(countdownShows->hidden, hiddenBefore + 1);

    // Back in, at rest: a new green and a new countdown.
    car.Place({0, 0, 0.9f});
    Stay(car);
    EXPECT_TRUE(Green());
    EXPECT_TRUE(CountdownRunning());
    EXPECT_TRUE(countdown->activeSelf());
}

TEST_F(SpotTest, InsideIsJudgedOnWorldAxisBoxes) {
    MakeSpotHud();
    // The spot turned 90: its world box is 6 wide and 3 long.
    MakeSpot({}, 90);
    Probe car = Car({}, {0, 90, 0});
    Step();
    Enter(car);
    struct Row {
        Vector3 position;
        Vector3 euler;
        bool inside;
    };
    const Row rows[] = {
        {{0, 0, 0}, {0, 90, 0}, true},
        // The car, 4.1 long across x, fits the 6 of the box up to 0.95 off centre.
        {{0.9f, 0, 0}, {0, 90, 0}, true},
        {{1.0f, 0, 0}, {0, 90, 0}, false},
        // Turned 30 from the spot (aligned), the car's world box grows past the 3 in z.
        {{0, 0, 0}, {0, 120, 0}, false},
        // Sunk through the floor of the 2 high box.
        {{0, -0.85f, 0}, {0, 90, 0}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << row.position.x << "," << row.position.y << " yaw " << row.euler.y);
        // Start every row green: only a car found outside turns it yellow.
        spot->PlayerParkedCorrectly();
        spot->_startedCountdown = true;
        car.Place(row.position, row.euler);
        Stay(car);
        EXPECT_EQ(Green(), row.inside);
    }
}

TEST_F(SpotTest, OnlyTheCarsOwnReportsRunTheOneColliderTest) {
    MakeSpotHud();
    MakeSpot();
    Probe trailer = Trailer();
    Probe body = MakeProbe("VehicleColliders");
    Step();

    // The trailer alone is listed but never tested: its reports are not the car's.
    Enter(trailer);
    Stay(trailer);
    EXPECT_EQ(spot->colliders.size(), 1u);
    EXPECT_FALSE(Green());

    // An untagged collider is never listed, and a car collider that is not listed is tested
    // on its own reports while one collider is listed.
    Enter(body);
    EXPECT_EQ(spot->colliders.size(), 1u);
    Stay(body);
    EXPECT_FALSE(Green());
    Probe car = Car();
    Stay(car);
    EXPECT_TRUE(Green());
}

TEST_F(SpotTest, ListingFollowsEnterAndLeaveReports) {
    MakeSpotHud();
    MakeSpot();
    Probe car = Car();
    Probe trailer = Trailer({0, 0, 0.5f});
    Step();

    Enter(car);
    Enter(car);
    EXPECT_EQ(spot->colliders.size(), 1u) << "listed once";

    // Leave reports remove, also while the spot is not live.
    spot->Deactivate();
    Exit(car);
    EXPECT_TRUE(spot->colliders.empty());
    // Entering while not live is never listed, not even once the spot is live again.
    Enter(car);
    spot->Activate();
    EXPECT_TRUE(spot->colliders.empty());
    Stay(car);
    EXPECT_FALSE(Green()) << "nothing listed, nothing tested";
    Exit(car);
    Enter(car);
    Enter(trailer);
    ASSERT_EQ(spot->colliders.size(), 2u);
    EXPECT_EQ(spot->colliders[0].get(), car.box);
    EXPECT_EQ(spot->colliders[1].get(), trailer.box);
}

// ---- several colliders ----

TEST_F(SpotTest, CarAndTrailerEachMustPassOnceAndKeepTheirPassWhileInside) {
    MakeSpotHud();
    MakeSpot({}, 0, {6, 2, 10});
    Probe car = Car({0, 0, 2.5f});
    Probe trailer = Trailer({0, 0, -2.5f}, {0, 10, 0});
    Step();
    Enter(car);
    Enter(trailer);

    trailer.Speed({0, 0, 0.3f});
    Stay(trailer);  // whichever collider reports, both are tested
    EXPECT_TRUE(spot->_parkedCorrectlyCollider1);
    EXPECT_FALSE(spot->_parkedCorrectlyCollider2);
    EXPECT_FALSE(Green());

    // The car rolls and turns inside the box: its pass holds.
    car.Speed({0, 0, 0.3f});
    car.Place({0, 0, 2.5f}, {0, 70, 0});
    trailer.Speed({});
    Stay(car);
    EXPECT_TRUE(spot->_parkedCorrectlyCollider1);
    EXPECT_TRUE(spot->_parkedCorrectlyCollider2);
    EXPECT_TRUE(Green());
    EXPECT_TRUE(CountdownRunning());
    EXPECT_EQ(countdownShows->shown, 1);

    // Staying green starts nothing more.
    countdown->SetActive(false);
    Stay(trailer);
    EXPECT_FALSE(countdown->activeSelf());

    // The trailer reaches out of the box: its flag goes and the spot turns yellow.
    countdown->SetActive(true);
    trailer.Place({0, 0, -3.5f});
    Stay(car);
    EXPECT_TRUE(spot->_parkedCorrectlyCollider1);
    EXPECT_FALSE(spot->_parkedCorrectlyCollider2);
    EXPECT_FALSE(Green());
    EXPECT_FALSE(spot->_startedCountdown);
    EXPECT_FALSE(CountdownRunning());
    EXPECT_FALSE(countdown->activeSelf());
}

TEST_F(SpotTest, PassFlagsAndTheWrongWayRuleBelongToListPositions) {
    MakeSpotHud();
    MakeSpot({}, 0, {3, 2, 10});
    Probe car = Car({0, 0, 2.5f});
    Probe trailer = Trailer({0, 0, -2.5f});
    Step();
    Enter(car);
    Enter(trailer);
    trailer.Speed({0, 0, 0.3f});
    Stay(car);
    ASSERT_TRUE(spot->_parkedCorrectlyCollider1);
    ASSERT_FALSE(spot->_parkedCorrectlyCollider2);

    // The car leaves and comes back behind the trailer; the flags stay with the positions.
    Exit(car);
    Enter(car);
    ASSERT_EQ(spot->colliders[0].get(), trailer.box);
    ASSERT_EQ(spot->colliders[1].get(), car.box);
    EXPECT_TRUE(spot->_parkedCorrectlyCollider1);
    EXPECT_FALSE(spot->_parkedCorrectlyCollider2);

    // Now the car is at position 1: reversed and still, it drains no wrong-way time.
    car.Place({0, 0, 2.5f}, {0, 180, 0});
    Stay(car);
    EXPECT_FLOAT_EQ(spot->_parkedWrongWayTimer, 1.5f);

    // The trailer at position 0 does, by the step's time, and only when still.
    trailer.Place({0, 0, -2.5f}, {0, 180, 0});
    Stay(car);
    EXPECT_FLOAT_EQ(spot->_parkedWrongWayTimer, 1.5f) << "still rolling";
    trailer.Speed({});
    Stay(car);
    EXPECT_FLOAT_EQ(spot->_parkedWrongWayTimer, 1.5f - Time::deltaTime());

    // Found outside, position 1 loses its flag; the multi test never resets the timer.
    trailer.Place({0, 0, -2.5f});
    spot->_parkedCorrectlyCollider2 = true;
    car.Place({0, 0, 4.5f});
    Stay(car);
    EXPECT_TRUE(spot->_parkedCorrectlyCollider1);
    EXPECT_FALSE(spot->_parkedCorrectlyCollider2);
    EXPECT_FLOAT_EQ(spot->_parkedWrongWayTimer, 1.5f - Time::deltaTime());
}

TEST_F(SpotTest, MultiWrongWayCountsEachStepOnceHoweverManyReportsItHears) {
    MakeSpotHud();
    MakeSpot({}, 0, {3, 2, 10});
    Probe car = Car({0, 0, 2.5f}, {0, 180, 0});
    Probe trailer = Trailer({0, 0, -2.5f}, {0, 180, 0});
    Step(1, 0.25f);
    Enter(car);
    Enter(trailer);
    // Frames of 0.25 s, each with many reports: both colliders and whatever else is inside.
    for (int frame = 0; frame < 5; ++frame) {
        for (int i = 0; i < 12; ++i) {
            Stay(car);
            Stay(trailer);
        }
        Step(1, 0.25f);
    }
    EXPECT_EQ(WrongWayReports(), 0);
    EXPECT_FLOAT_EQ(spot->_parkedWrongWayTimer, 0.25f);
    // The sixth step uses up the 1.5 s: one report for it, then one in every later step.
    Stay(car);
    Stay(trailer);
    Stay(car);
    EXPECT_EQ(WrongWayReports(), 1);
    Step(1, 0.25f);
    Stay(trailer);
    Stay(car);
    EXPECT_EQ(WrongWayReports(), 2);
}

TEST_F(SpotTest, ThreeCollidersAllPassFourAreNotTested) {
    MakeSpotHud();
    MakeSpot({}, 0, {3, 2, 14});
    Probe car = Car({0, 0, 4.5f});
    Probe first = Trailer({0, 0, 0});
    Probe second = Trailer({0, 0, -4.5f});
    Step();
    Enter(car);
    Enter(first);
    Enter(second);
    Stay(car);
    EXPECT_TRUE(spot->_parkedCorrectlyCollider3);
    EXPECT_TRUE(Green());

    // A fourth: nothing is tested, so the green stays even with everyone outside.
    Probe fourth = Trailer({0, 0, 1});
    Enter(fourth);
    ASSERT_EQ(spot->colliders.size(), 4u);
    for (const Probe* p : {&car, &first, &second, &fourth}) p->Place({0, 0, 20});
    Stay(car);
    Stay(fourth);
    EXPECT_TRUE(Green());
    EXPECT_TRUE(CountdownRunning());
}

// ---- the wrong-way timer ----

TEST_F(SpotTest, NoseOutReportsAfterItsTimeAndEveryReportUntilFoundOutside) {
    MakeSpotHud();
    MakeSpot({}, 0, {6, 2, 6});
    Probe car = Car({}, {0, 170, 0});
    Step(1, 0.25f);  // reports below drain 0.25 s each
    Enter(car);

    for (int i = 0; i < 5; ++i) Stay(car);
    EXPECT_EQ(WrongWayReports(), 0);
    EXPECT_FLOAT_EQ(spot->_parkedWrongWayTimer, 0.25f);
    // Across or aligned (rolling, so not green), but still inside: the timer is not reset.
    car.Place({}, {0, 90, 0});
    Stay(car);
    EXPECT_FLOAT_EQ(spot->_parkedWrongWayTimer, 0.25f);
    car.Place({}, {0, 10, 0});
    car.Speed({0, 0, 0.5f});
    Stay(car);
    EXPECT_FLOAT_EQ(spot->_parkedWrongWayTimer, 0.25f);
    EXPECT_FALSE(Green());

    // No stillness needed for the wrong way.
    car.Place({}, {0, 170, 0});
    car.Speed({0, 0, -0.5f});
    Stay(car);
    EXPECT_EQ(WrongWayReports(), 1);
    Stay(car);
    Stay(car);
    EXPECT_EQ(WrongWayReports(), 3);

    // Found outside: the timer starts over.
    car.Place({0, 0, 1.5f}, {0, 170, 0});
    Stay(car);
    EXPECT_FLOAT_EQ(spot->_parkedWrongWayTimer, 1.5f);
    car.Place({}, {0, 170, 0});
    for (int i = 0; i < 5; ++i) Stay(car);
    EXPECT_EQ(WrongWayReports(), 3);

    // Activation resets it as well.
    spot->Activate();
    EXPECT_FLOAT_EQ(spot->_parkedWrongWayTimer, 1.5f);
}

// ---- activation, hiding and the HUD ----

TEST_F(SpotTest, AGreenSpotHiddenAndShownKeepsItsStateUntilFoundOutside) {
    MakeSpotHud();
    MakeSpot();
    Probe car = Car();
    Step();
    Enter(car);
    Stay(car);
    ASSERT_TRUE(Green());

    spot->gameObject()->SetActive(false);
    Step();
    spot->gameObject()->SetActive(true);
    EXPECT_EQ(Marking(), "yellow");
    EXPECT_TRUE(spot->_activated);
    EXPECT_TRUE(Green());
    EXPECT_TRUE(spot->_startedCountdown);
    EXPECT_EQ(spot->colliders.size(), 1u);

    // Still parked: nothing starts again (a second start would show the display).
    countdown->SetActive(false);
    Stay(car);
    EXPECT_FALSE(countdown->activeSelf());
    EXPECT_TRUE(CountdownRunning()) << "the first countdown goes on";

    // Found outside: the countdown stops, then it starts over.
    car.Place({0, 0, 1.5f});
    Stay(car);
    EXPECT_FALSE(Green());
    EXPECT_FALSE(spot->_startedCountdown);
    EXPECT_FALSE(CountdownRunning());
    car.Place({});
    Stay(car);
    EXPECT_TRUE(Green());
    EXPECT_EQ(Marking(), "green");
    EXPECT_TRUE(CountdownRunning());
}

TEST_F(SpotTest, SelfActivationAndDeactivation) {
    MakeSpotHud();
    GameObject* go = GameObject::Create("ParkingSpot");
    go->SetActive(false);
    go->AddComponent<BoxCollider>()->SetEnabled(false);
    spot = go->AddComponent<ParkingSpot>();
    spot->_active = false;
    GameObject* marking = Panel("Yellow");
    spot->_yellowColor = marking;
    go->SetActive(true);
    Step(3);
    EXPECT_FALSE(spot->_activated) << "not taking part";
    EXPECT_FALSE(marking->activeSelf());
    Probe car = Car();
    Enter(car);
    EXPECT_TRUE(spot->colliders.empty());

    // Taking part from any frame on.
    spot->_active = true;
    Step();
    EXPECT_TRUE(spot->_activated);
    EXPECT_TRUE(marking->activeSelf());

    // Deactivate holds against the frames, not against the next enable.
    spot->Deactivate();
    EXPECT_FALSE(marking->activeSelf());
    Step(3);
    EXPECT_FALSE(spot->_activated);
    EXPECT_TRUE(spot->_deactivated);
    Enter(car);
    Stay(car);
    EXPECT_TRUE(spot->colliders.empty());
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(spot->_activated);
    EXPECT_FALSE(spot->_deactivated);
    EXPECT_EQ(ErrorCount(), 0) << testing::PrintToString(Lines(LogLevel::Error));
}

TEST_F(SpotTest, TestsNothingUntilTheHudExistsThenFindsIt) {
    MakeSpot({}, 0, {3, 2, 6}, false, /*visuals=*/false);
    Probe car = Car();
    Step(3);
    Enter(car);
    Stay(car);
    EXPECT_EQ(spot->colliders.size(), 1u) << "lists already";
    EXPECT_FALSE(Green());

    MakeSpotHud();
    Step();
    EXPECT_EQ(spot->_uiManager.get(), ui);
    Stay(car);
    EXPECT_TRUE(Green()) << "a spot without visuals still works";
    EXPECT_TRUE(CountdownRunning());
    EXPECT_EQ(ErrorCount(), 0) << testing::PrintToString(Lines(LogLevel::Error));
}

TEST_F(SpotTest, ASpotWithoutABoxLogsAndTestsNothing) {
    MakeSpotHud();
    GameObject* go = GameObject::Create("ParkingSpot");
    spot = go->AddComponent<ParkingSpot>();
    Probe car = Car();
    Step();
    EXPECT_EQ(ErrorCount(), 1);
    Enter(car);
    Stay(car);
    EXPECT_FALSE(Green());
}

TEST_F(SpotTest, AListedColliderDestroyedUnseenIsDropped) {
    MakeSpotHud();
    MakeSpot({}, 0, {3, 2, 10});
    Probe car = Car({0, 0, 2.5f});
    Probe trailer = Trailer({0, 0, -2.5f});
    Step();
    Enter(car);
    Enter(trailer);
    // Destroyed while the spot heard nothing (its box reports nothing in this fixture).
    DestroyImmediate(trailer.root);
    Stay(car);
    EXPECT_EQ(spot->colliders.size(), 1u);
    EXPECT_TRUE(Green()) << "the car alone now";
    EXPECT_EQ(ErrorCount(), 0) << testing::PrintToString(Lines(LogLevel::Error));
}

}  // namespace
}  // namespace velbrook::spot_test
