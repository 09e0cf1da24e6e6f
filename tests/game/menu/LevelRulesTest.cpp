// Where levels are played: environments per mode, survival places and the challenge draw.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "game/Scripts/LevelRules.h"
#include "platform/core/Random.h"

namespace velbrook {
namespace {

// The pairs sit on both sides of each band edge, so a limit that is off by one fails here: mode 1
// changes environment after levels 70, 100 and 140, mode 2 after 50, mode 4 after 25 and 40.
// Environment 0 is the answer for a level below 1 or for mode 5, which has no bands.
TEST(LevelRulesTest, EnvironmentOfLevelFollowsTheModesBands) {
    struct Case {
        int mode, level, enviro;
    };
    for (Case c : {Case{1, 1, 1}, {1, 70, 1}, {1, 71, 2}, {1, 100, 2}, {1, 101, 3}, {1, 140, 3}, {1, 141, 4},
                   {1, 150, 4}, {2, 50, 1}, {2, 51, 3}, {3, 1, 3}, {3, 50, 3}, {4, 25, 3}, {4, 26, 2},
                   {4, 40, 2}, {4, 41, 4}, {1, 0, 0}, {2, -3, 0}, {5, 1, 0}})
        EXPECT_EQ(EnvironmentOfLevel(c.mode, c.level), c.enviro) << c.mode << "/" << c.level;
}

// Level 9 is the last car level and 10 the first trailer level, where the environments start over
// at 1. Outside the bands the answer is environment 1 and not 0: level 0 counts as a car level,
// level 19 as a trailer level.
TEST(LevelRulesTest, SurvivalLevelsAreCarLevelsUpToNineThenTrailerLevels) {
    struct Case {
        int level, mode, enviro;
    };
    for (Case c : {Case{0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {3, 1, 2}, {5, 1, 3}, {7, 1, 3}, {8, 1, 4}, {9, 1, 4},
                   {10, 2, 1}, {11, 2, 1}, {12, 2, 2}, {14, 2, 3}, {18, 2, 3}, {19, 2, 1}}) {
        SurvivalLevelPlace place = SurvivalLevelOf(c.level);
        // Both fields are compared as one tuple, so a right environment under the wrong mode still
        // fails.
        EXPECT_EQ(std::tie(place.mode, place.enviro), std::tie(c.mode, c.enviro)) << c.level;
    }
}

TEST(LevelRulesTest, TheBandOfACountIsItsTensDigitWithARunOfAHundred) {
    EXPECT_EQ(KorvanLevelBands(0, 100).carMin, 5);
    EXPECT_FALSE(KorvanLevelBands(9, 100).hasTrailerRange());
    EXPECT_EQ(KorvanLevelBands(10, 100).trailerFromRoll, 61);
    EXPECT_EQ(KorvanLevelBands(99, 100).trailerMin, 80);
    // Addresses can be compared because the function returns a reference to a band that outlives
    // the call. The tens digit of 100 would select an eleventh band, so a finished run has to be
    // held to the one that starts at 90.
    EXPECT_EQ(&KorvanLevelBands(100, 100), &KorvanLevelBands(90, 100)) << "a complete run keeps the last band";
    EXPECT_TRUE(KorvanLevelBands(101, 100).firstLevelOnly);
    EXPECT_TRUE(KorvanLevelBands(5, 0).firstLevelOnly) << "no run length: past its end";
}

// Each band as written down for the run of 100: the car range, the trailer range and the roll
// from which the trailer level is taken, for every count of finished levels in the band.
TEST(LevelRulesTest, EveryChallengeBandHoldsItsOwnRanges) {
    struct Band {
        int fromFinished, toFinished;
        int carMin, carMax, trailerMin, trailerMax, trailerFromRoll;
        bool firstLevelOnly;
    };
    // Neighbouring bands may share values, such as 60 and 70 with the same roll limit, so each row
    // spells out its whole range. In the rows without trailer levels the three zeros only mean
    // "none".
    const Band bands[] = {
        {0, 9, 5, 30, 0, 0, 0, false},        {10, 19, 10, 50, 5, 20, 61, false},
        {20, 29, 15, 75, 5, 20, 41, false},   {30, 39, 20, 100, 20, 40, 41, false},
        {40, 49, 30, 120, 20, 40, 41, false}, {50, 59, 40, 140, 40, 60, 31, false},
        {60, 69, 50, 140, 40, 60, 31, false}, {70, 79, 50, 151, 60, 80, 31, false},
        {80, 89, 50, 151, 60, 80, 31, false}, {90, 100, 50, 151, 80, 101, 31, false},
        {101, 150, 0, 0, 0, 0, 0, true},
    };
    for (const Band& b : bands) {
        for (int f = b.fromFinished; f <= b.toFinished; ++f) {
            SCOPED_TRACE(testing::Message() << f << " finished");
            const KorvanBand& band = KorvanLevelBands(f, 100);
            EXPECT_EQ(band.firstLevelOnly, b.firstLevelOnly);
            // Past the run only the flag counts; the ranges of that band are not part of the
            // contract.
            if (b.firstLevelOnly) continue;
            EXPECT_EQ(std::tie(band.carMin, band.carMax), std::tie(b.carMin, b.carMax));
            EXPECT_EQ(band.hasTrailerRange(), b.trailerMax > 0);
            // Without trailer levels the roll limit is never consulted, so it is not compared
            // either.
            if (b.trailerMax == 0) continue;
            EXPECT_EQ(std::tie(band.trailerMin, band.trailerMax, band.trailerFromRoll),
                      std::tie(b.trailerMin, b.trailerMax, b.trailerFromRoll));
        }
    }
    EXPECT_EQ(KorvanLevelBands(-5, 100).carMin, 5) << "no progress: the first band";
}

// The draw takes the engine's generator in a fixed order: the roll, the car level, then the
// trailer level where the band has one. Replaying a seed by hand gives the same level.
TEST(LevelRulesTest, TheChallengeDrawTakesTheRollThenTheCarThenTheTrailerLevel) {
    struct Case {
        int finished;
        int carMin, carMax, trailerMin, trailerMax, trailerFrom;
    };
    // Limits here must match the band table above. The 101 for the first case is not used, since a
    // trailerMax of 0 already decides for the car.
    for (Case c : {Case{0, 5, 30, 0, 0, 101}, {10, 10, 50, 5, 20, 61}, {95, 50, 151, 80, 101, 31},
                   {100, 50, 151, 80, 101, 31}}) {
        int trailers = 0, cars = 0;
        for (std::uint32_t seed = 1; seed <= 300; ++seed) {
            engine::Random::InitState(seed);
            const int roll = engine::Random::Range(1, 101);
            const int car = engine::Random::Range(c.carMin, c.carMax);
            // Drawn even when the roll has picked the car, because the tested draw does the same.
            // An example with 10 finished: a roll of 60 gives the car level and a roll of 61 the
            // trailer level, but both use up three values.
            const int trailer = c.trailerMax > 0 ? engine::Random::Range(c.trailerMin, c.trailerMax) : 0;

            // The same seed again puts the generator back to where the manual replay began, so the
            // two sequences can be compared value by value.
            engine::Random::InitState(seed);
            KorvanLevel drawn =
                DrawKorvanLevel(c.finished, 100, [](int lo, int hi) { return engine::Random::Range(lo, hi); });
            SCOPED_TRACE(testing::Message() << "finished " << c.finished << ", seed " << seed);
            if (c.trailerMax > 0 && roll >= c.trailerFrom) {
                ++trailers;
                EXPECT_EQ(drawn.mode, 2);
                EXPECT_EQ(drawn.level, trailer);
                EXPECT_EQ(drawn.enviro, EnvironmentOfLevel(2, trailer));
            } else {
                ++cars;
                EXPECT_EQ(drawn.mode, 1);
                EXPECT_EQ(drawn.level, car);
                EXPECT_EQ(drawn.enviro, EnvironmentOfLevel(1, car));
            }
        }
        // Both outcomes have to occur among the 300 seeds; otherwise one branch above would pass
        // without having been run.
        EXPECT_GT(cars, 0);
        if (c.trailerMax > 0) {
            EXPECT_GT(trailers, 0) << c.finished;
        }
    }

    // Past the run's end: car level 1 in environment 1; only the roll is drawn.
    engine::Random::InitState(7);
    // The roll is thrown away: it only moves the generator on by one value, so that the next
    // number is what must follow a draw that took nothing but the roll.
    engine::Random::Range(1, 101);
    const int next = engine::Random::Range(0, 1000000);
    engine::Random::InitState(7);
    KorvanLevel past = DrawKorvanLevel(101, 100, [](int lo, int hi) { return engine::Random::Range(lo, hi); });
    EXPECT_EQ(std::tie(past.level, past.mode, past.enviro), std::make_tuple(1, 1, 1));
    // A draw that also took a car or trailer level would leave the generator further on, and this
    // number would differ.
    EXPECT_EQ(engine::Random::Range(0, 1000000), next);
}

}  // namespace
}  // namespace velbrook
