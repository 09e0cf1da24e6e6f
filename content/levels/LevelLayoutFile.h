#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/levels/LayoutExpression.h"

namespace velbrook::content {

/// One file of level layouts (content/data/levels/*.json): the levels of one mode, each made
/// from a hand-made layout and that layout's parameters at the level's place in its range.
///
///   {
///     "mode": 1,
///     "layouts": {
///       "<layout>": {
///         "params": { "<name>": 3.0 | {"cycle": [0, 2, -2]}
///                                   | {"start": 3.4, "step": -0.1, "min": 2.9, "max": 4} },
///         "objects": [ {"kind": "...", ...}, ... ]
///       }
///     },
///     "levels": [
///       {"from": 1, "to": 5, "layout": "<layout>", "mirror": "alternate", "params": {...}},
///       {"level": 6, "layout": "<layout>"}
///     ]
///   }
///
/// Level n of a range has the variation index i = n - from. A parameter is a constant, a cycle
/// (entry i modulo its length) or a ramp (start + step * i, kept within min and max); a range
/// may override the layout's parameters. "mirror": "alternate" mirrors the odd indices across
/// the layout's X = 0 plane, "always" every level, "none" (the default) none.
///
/// Objects: positions are the object's base on the ground (Y up, Z forward), rotations Euler
/// degrees, sizes whole lengths; every number may be an expression (LayoutExpression).
///   spawner      position, rotation, spawn (bool, default true): the vehicle spawner
///   wall, kerb   name, position, rotation, size, mesh, material, road (bool; tags it "Road";
///                default false for walls, true for kerbs)
///   parkingSpot  position, rotation, size: a spot's box, a child of the level's object
///                "ParkingSpotManager" (made with the first spot or checkpoint, at the origin).
///                Survival files (mode 6) list several: the manager shows one at a time.
///   checkpoint   name (default "Checkpoint"), position, rotation, size: a gate on the way to
///                the spot, a child of "ParkingSpotManager"; reached in the layout's order
///   prop         name, position, rotation, mesh, material, scale, collider (a size: static box)
///   movableProp  name, position, rotation, mesh, material, scale, collider (a size, required),
///                mass (kg, default 5): a loose prop the vehicle can push; one moved more than
///                0.25 from its place counts as a knock. All of a level's movable props stand
///                under one root "MovableProps", so that moving the level's objects into the
///                environment's folder does not move them relative to their parent.
///   failZone     name (default "FailZone"), position, rotation, size, mesh, material (both
///                optional: a zone is invisible unless it names a mesh): a vehicle entering the
///                box fails the attempt
///   trailer      name (default "Trailer"), position, rotation: a trailer standing unhitched,
///                its axle at the position; hitching it up opens the way to the spot. Trailer
///                files (mode 2) show no checkpoint before that.
///   vehicle      vehicle (a model of data/level_vehicles.json), position, rotation: the
///                level's own vehicle, for levels without a spawner (trucks, buses)
///
/// The world around the player (AmbientObjects; none of these but the service vehicle is solid):
///   trafficLight name, position (the stop line's middle), rotation, green, yellow, red (whole
///                seconds, default 5, 2, 4), zone (size of the red-light zone, default 6 x 2 x 1)
///   gate         name, position, rotation, id (required), size (the trigger, required),
///                selfOpening (default true), channel (the pad's message; default "OpenGate"+id)
///   roadblock    name, position, rotation, changeTime (s, default 0.5), twoAtATime (bool)
///   beacon       name, position, rotation, flashSpeed (s, default 0.5)
///   roofLight    name, position, rotation, size (the parked vehicle, default 2 x 2.2 x 5),
///                flickerTime (s, default 0.3)
///   splineRider  name, points (two or more), duration (s a lap, default 40), rideTime,
///                pauseTime ([min, max] s, default [3, 6] and [1, 2]), start (0..1)
///   splineDecoration  name, points (two or more), items (decoration names, "Tree", ...),
///                method ("count", "spacing" or "linear", default "spacing"), spacing (a number
///                or [min, max]: copies or metres, default 10), seed, side (metres to the left)
///   Points are ground positions like any other and are mirrored with the level.
///
/// A bad value (wrong type, a size that is not positive, an unknown parameter) is an error line
/// and its object is left out; an unknown kind or field is a warning and is skipped; a level
/// range naming an unknown layout or with bad parameters is an error and its levels are left
/// out. Nothing is thrown to the caller.
class LevelLayoutFile {
public:
    enum class Kind { Spawner, Wall, Kerb, ParkingSpot, Prop, MovableProp, FailZone, Checkpoint, Trailer, Vehicle,
                      TrafficLight, Gate, Roadblock, Beacon, RoofLight, SplineRider, SplineDecoration };
    enum class Mirror { None, Alternate, Always };

    struct Vector {
        LayoutExpression x, y, z;
    };

    struct Param {
        enum class Type { Constant, Cycle, Ramp };
        Type type = Type::Constant;
        float value = 0.0f;  // constant; ramp start
        float step = 0.0f;
        float min = -1e9f;
        float max = 1e9f;
        std::vector<float> cycle;
        /// The value at variation index i (i >= 0).
        float At(int i) const;
    };

    struct Object {
        Kind kind = Kind::Prop;
        std::string name;
        Vector position;
        Vector rotation;
        Vector size{LayoutExpression(1), LayoutExpression(1), LayoutExpression(1)};
        Vector scale{LayoutExpression(1), LayoutExpression(1), LayoutExpression(1)};
        bool flag = false;  // spawner: spawns; wall, kerb: is road; prop: has a collider
        Vector collider{LayoutExpression(1), LayoutExpression(1), LayoutExpression(1)};
        /// Movable props, kg.
        float mass = 0.0f;
        std::string mesh;
        std::string material;
        /// "layout 'x', object 3" for log lines.
        std::string where;

        /// The ambient kinds' own settings (sizes go in `size`).
        struct Ambient {
            int green = 5, yellow = 2, red = 4;
            std::string id;
            std::string channel;
            bool selfOpening = true;
            /// Roadblock change, beacon flash, roof light flicker: seconds.
            float interval = 0.5f;
            bool twoAtATime = false;
            std::vector<Vector> points;
            float duration = 40.0f;
            float rideMin = 3.0f, rideMax = 6.0f;
            float pauseMin = 1.0f, pauseMax = 2.0f;
            float start = 0.0f;
            std::vector<std::string> items;
            /// 0 count, 1 spacing, 2 linear.
            int method = 1;
            float spacingMin = 10.0f, spacingMax = 10.0f;
            int seed = 0;
            float side = 0.0f;
        };
        Ambient ambient;
    };

    struct Layout {
        std::string name;
        std::vector<std::string> paramNames;
        std::vector<Param> params;  // the defaults, in the order of paramNames
        std::vector<Object> objects;
    };

    struct Level {
        int number = 0;
        /// Place in its range (n - from).
        int variation = 0;
        std::shared_ptr<const Layout> layout;
        std::vector<Param> params;  // in the layout's order, overrides applied
        Mirror mirror = Mirror::None;

        bool Mirrored() const;
        /// The parameter values of this level.
        std::vector<float> ParamValues() const;
    };

    /// Parses a file's text; `origin` (the file name) starts every log line. Null when the
    /// text is not a layout file at all (logged).
    static std::shared_ptr<const LevelLayoutFile> Parse(std::string_view text, std::string origin);
    /// Null when the file can't be read, isn't a regular file or holds more than
    /// MAX_FILE_BYTES (one error naming it), or when Parse gives null.
    static std::shared_ptr<const LevelLayoutFile> Load(const std::filesystem::path& file);
    /// Far above the largest shipped file (about 12 KB); a larger one is refused unread.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 1024 * 1024;

    const std::string& origin() const { return origin_; }
    int mode() const { return mode_; }
    /// The level numbers the file defines, in ascending order.
    std::vector<int> LevelNumbers() const;
    const Level* FindLevel(int number) const;
    std::shared_ptr<const Layout> FindLayout(std::string_view name) const;

private:
    std::string origin_;
    int mode_ = 0;
    std::map<std::string, std::shared_ptr<const Layout>, std::less<>> layouts_;
    std::map<int, Level> levels_;
};

}  // namespace velbrook::content
