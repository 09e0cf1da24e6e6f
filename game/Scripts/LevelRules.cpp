/*
 * Maps modes and level numbers to environments and draws challenge levels, all from fixed
 * thresholds. DrawKorvanLevel finds the band for the run's progress, draws numbers within it and
 * looks up the environment of the level it picks. No state is kept between calls, and band
 * references point into a constant table.
 */
#include "game/Scripts/LevelRules.h"

#include <array>

namespace velbrook {

int EnvironmentOfLevel(int mode, int level) {
    if (level <= 0) return 0;
    switch (mode) {
        case 1:
            // Upper limits are inclusive: car level 70 is in environment 1, 71 in 2 and 141 in 4.
            return level <= 70 ? 1 : level <= 100 ? 2 : level <= 140 ? 3 : 4;
        case 2:
            return level <= 50 ? 1 : 3;
        case 3:
            return 3;
        case 4:
            return level <= 25 ? 3 : level <= 40 ? 2 : 4;
        default:
            return 0;
    }
}

SurvivalLevelPlace SurvivalLevelOf(int level) {
    if (level <= 0) return {1, 1};
    if (level <= 2) return {1, 1};
    if (level <= 4) return {1, 2};
    if (level <= 7) return {1, 3};
    if (level <= 9) return {1, 4};
    if (level <= 11) return {2, 1};
    if (level <= 13) return {2, 2};
    if (level <= 18) return {2, 3};
    // Levels above 18 share the place of levels 10 and 11.
    return {2, 1};
}

namespace {

constexpr std::array<KorvanBand, 11> kBands{{
    {5, 30, 0, 0, 101},     // f <= 0 or p < 10: always a car level
    {10, 50, 5, 20, 61},    // p < 20
    {15, 75, 5, 20, 41},    // p < 30
    {20, 100, 20, 40, 41},  // p < 40
    {30, 120, 20, 40, 41},  // p < 50
    {40, 140, 40, 60, 31},  // p < 60
    {50, 140, 40, 60, 31},  // p < 70
    {50, 151, 60, 80, 31},  // p < 80
    {50, 151, 60, 80, 31},  // p < 90
    {50, 151, 80, 101, 31}, // p < 101
    {1, 2, 0, 0, 101, true},
}};

}  // namespace

const KorvanBand& KorvanLevelBands(int finished, int total) {
    if (finished <= 0) return kBands[0];
    const float p = static_cast<float>(finished) / static_cast<float>(total) * 100.0f;
    static constexpr std::array<float, 10> kUpper{10, 20, 30, 40, 50, 60, 70, 80, 90, 101};
    // The first limit above p selects the band: 25 of 100 gives p = 25, index 2, so car levels 15
    // to 74 and trailer levels 5 to 19.
    for (size_t i = 0; i < kUpper.size(); ++i)
        if (p < kUpper[i]) return kBands[i];
    return kBands.back();
}

KorvanLevel DrawKorvanLevel(int finished, int total, const std::function<int(int, int)>& range) {
    const int roll = range(1, 101);
    const KorvanBand& band = KorvanLevelBands(finished, total);
    if (band.firstLevelOnly) return {1, 1, 1};
    // The car level is drawn even if the trailer level wins, so the number of draws depends on the
    // band and not on the roll.
    const int car = range(band.carMin, band.carMax);
    if (band.hasTrailerRange()) {
        const int trailer = range(band.trailerMin, band.trailerMax);
        if (roll >= band.trailerFromRoll) return {trailer, 2, EnvironmentOfLevel(2, trailer)};
    }
    return {car, 1, EnvironmentOfLevel(1, car)};
}

}  // namespace velbrook
