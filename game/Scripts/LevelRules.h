#pragma once

#include <functional>

namespace velbrook {

/// Where levels are played: the fixed rules shared by the menu's launch and the HUD's next
/// level. No engine state; the challenge draw takes its random source as an argument.

/// The environment scene (1 to 4) of level `level` of mode 1 car, 2 trailer, 3 truck or 4 bus;
/// 0 (no environment) for a level of 0 or below or another mode.
int EnvironmentOfLevel(int mode, int level);

/// Mode and environment of a survival level.
struct SurvivalLevelPlace {
    int mode;
    int enviro;
};
SurvivalLevelPlace SurvivalLevelOf(int level);

/// One progress band of the challenge draw. Ranges are [min, max).
struct KorvanBand {
    int carMin, carMax;
    int trailerMin, trailerMax;  ///< both 0: no trailer range
    /// The drawn level is a trailer level when the roll is at least this (with a trailer range).
    int trailerFromRoll;
    /// Past the run's end: car level 1, nothing drawn.
    bool firstLevelOnly = false;
    bool hasTrailerRange() const { return trailerMax > trailerMin; }
};

/// The band of a run with `finished` of `total` levels reached.
const KorvanBand& KorvanLevelBands(int finished, int total);

struct KorvanLevel {
    int level;
    int mode;
    int enviro;
};

/// Draws a challenge level: the roll in [1, 101), then the car level, then (in bands with a
/// trailer range) the trailer level, each from `range(min, maxExclusive)`.
KorvanLevel DrawKorvanLevel(int finished, int total, const std::function<int(int, int)>& range);

}  // namespace velbrook
