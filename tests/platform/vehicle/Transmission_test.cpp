/*
 * Runs the gearbox by itself, with hand-fed time steps and engine speeds instead of a vehicle.
 * ShiftInto() selects a gear and Update() counts down the shift, so the selected and the engaged
 * gear differ in between, and the ratio is zero for that time. The tests follow both values
 * through manual shifts, refused gears and automatic changes.
 */
#include "platform/vehicle/Transmission.h"

#include <gtest/gtest.h>

#include "platform/vehicle/Differential.h"
#include "tests/support/EngineFixture.h"

using engine::Transmission;

class TransmissionTest : public testing_support::EngineFixture {};

TEST_F(TransmissionTest, GearNames) {
    const struct {
        int gear;
        const char* name;
    } cases[] = {{-1, "R"}, {0, "N"}, {1, "1"}, {2, "2"}, {5, "5"}, {12, "12"}};
    for (const auto& c : cases) EXPECT_EQ(Transmission::GearName(c.gear), c.name) << c.gear;
}

TEST_F(TransmissionTest, ShiftEngagesAfterTheDelayAndCarriesNoTorqueMeanwhile) {
    Transmission t;
    t.automatic = false;
    t.shiftDuration = 0.2f;
    t.ShiftInto(1);
    // Selected (and named) at once, engaged later.
    EXPECT_EQ(t.gear(), 1);
    EXPECT_EQ(t.gearName(), "1");
    EXPECT_EQ(t.engagedGear(), 0);
    EXPECT_EQ(t.GearRatio(), 0.0f);
    EXPECT_TRUE(t.isShifting());
    for (int i = 0; i < 9; ++i) t.Update(0.02f, 1000.0f);  // 0.18 s
    EXPECT_EQ(t.engagedGear(), 0);
    // The tenth update makes 10 * 0.02 = 0.2 s, exactly the shift duration, so reaching the
    // duration must already complete the shift.
    t.Update(0.02f, 1000.0f);
    EXPECT_EQ(t.engagedGear(), 1);
    EXPECT_FALSE(t.isShifting());
    EXPECT_GT(t.GearRatio(), 0.0f);

    // Into reverse: out of gear at once, reverse after the delay, a negative ratio.
    t.ShiftInto(-1);
    EXPECT_EQ(t.gearName(), "R");
    EXPECT_EQ(t.engagedGear(), 0);
    for (int i = 0; i < 10; ++i) t.Update(0.02f, 1000.0f);
    EXPECT_EQ(t.engagedGear(), -1);
    EXPECT_FLOAT_EQ(t.GearRatio(), -t.reverseGear);

    // Neutral needs no delay.
    t.ShiftInto(0);
    EXPECT_EQ(t.gearName(), "N");
    EXPECT_EQ(t.engagedGear(), 0);
    EXPECT_FALSE(t.isShifting());
    EXPECT_EQ(t.GearRatio(), 0.0f);
}

TEST_F(TransmissionTest, ShiftingIntoTheTargetedGearAgainDoesNotRestartTheShift) {
    Transmission t;
    t.automatic = false;
    t.ShiftInto(1);
    // The default shift duration has to fit into these 0.2 s, or the assertion below ends the
    // test.
    for (int i = 0; i < 10; ++i) t.Update(0.02f, 1000.0f);
    ASSERT_EQ(t.engagedGear(), 1);
    t.ShiftInto(1);
    EXPECT_EQ(t.engagedGear(), 1);
    EXPECT_FALSE(t.isShifting());
}

TEST_F(TransmissionTest, GearsTheBoxDoesNotHaveAreRefused) {
    Transmission t;
    // Two ratios leave -1 to 2 as valid gears. Both 3 and -2 lie just outside, and each refusal
    // keeps neutral and logs one warning.
    t.forwardGears = {3.0f, 2.0f};
    t.ShiftInto(3);
    t.ShiftInto(-2);
    EXPECT_EQ(t.gear(), 0);
    EXPECT_EQ(WarningCount(), 2);
    t.ShiftInto(2);
    EXPECT_EQ(t.gear(), 2);
}

TEST_F(TransmissionTest, AutomaticChangesUpAndDownWithinTheForwardGears) {
    Transmission t;
    // Without a delay each change is engaged by the time the single Update() returns, so one call
    // per change is enough.
    t.shiftDuration = 0.0f;
    t.ShiftInto(1);
    t.Update(0.02f, t.upshiftRPM + 100.0f);
    EXPECT_EQ(t.engagedGear(), 2);
    t.Update(0.02f, t.downshiftRPM - 100.0f);
    EXPECT_EQ(t.engagedGear(), 1);
    // Never below first, never out of reverse.
    t.Update(0.02f, 500.0f);
    EXPECT_EQ(t.engagedGear(), 1);
    t.ShiftInto(-1);
    t.Update(0.02f, 9000.0f);
    EXPECT_EQ(t.engagedGear(), -1);

    t.automatic = false;
    t.ShiftInto(1);
    // An engine speed this high leaves a manual box in first; only ShiftInto() changes its gear.
    t.Update(0.02f, 9000.0f);
    EXPECT_EQ(t.engagedGear(), 1);
}

TEST_F(TransmissionTest, OutputName) {
    Transmission t;
    EXPECT_EQ(t.output, nullptr);
    EXPECT_EQ(t.OutputName(), "");
    t.output = std::make_shared<engine::Differential>("Front Differential", std::vector<int>{0, 1});
    EXPECT_EQ(t.OutputName(), "Front Differential");
}
