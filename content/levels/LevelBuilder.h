#pragma once

#include "content/levels/LevelLayoutFile.h"

namespace velbrook::content {

/// Makes the objects of one level of a layout file in the scene being built: each object of
/// its layout, by kind, with the level's parameter values and mirroring.
class LevelBuilder {
public:
    LevelBuilder() = delete;

    static constexpr const char* SPOT_MANAGER_NAME = "ParkingSpotManager";
    static constexpr const char* SPOT_NAME = "ParkingSpot";
    static constexpr const char* SPOT_MARKING_MESH = "ParkingSpotMarking";
    /// The root the level's movable props stand under.
    static constexpr const char* MOVABLE_PROPS_NAME = "MovableProps";
    /// Files of these modes make trailer and survival managers.
    static constexpr int TRAILER_MODE = 2;
    static constexpr int SURVIVAL_MODE = 6;

    /// The scene name of a level: "Level_<mode>_<number>".
    static std::string SceneName(int mode, int number);
    /// Builds level `number` of `file`; false (logged) when the file has no such level.
    static bool Build(const LevelLayoutFile& file, int number);
};

}  // namespace velbrook::content
