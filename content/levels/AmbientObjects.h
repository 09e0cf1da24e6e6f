#pragma once

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Vector3.h"
#include "platform/feedback/SplineInstantiate.h"

namespace velbrook::content {

/// The moving and blinking things of the world around the player, built into the scene being
/// built: level layouts place them by kind, environments line their outer road with them.
/// Poses are world space (position on the ground, Euler degrees). None of them carries a solid
/// collider, so the world around the player never costs a collision.
class AmbientObjects {
public:
    AmbientObjects() = delete;

    /// Decoration templates live under this path ("Decorations/Tree").
    static constexpr const char* DECORATION_PREFIX = "Decorations/";
    static constexpr const char* TWEEN_PREFIX = "ToggleBarrier";
    static constexpr const char* ZONE_NAME = "RedLightZone";

    struct Pose {
        engine::Vector3 position;
        engine::Vector3 euler;
    };

    /// A light beside a stop line: its red-light zone, a box of `zone` standing on the pose, is
    /// switched on for each red phase. Times in whole seconds.
    struct TrafficLightDef {
        std::string name = "TrafficLight";
        Pose pose;
        int green = 5;
        int yellow = 2;
        int red = 4;
        engine::Vector3 zone{6, 2, 1};
    };
    static engine::GameObject* TrafficLight(const TrafficLightDef& def);

    /// A barrier arm across a trigger box of `size`. Self-opening, it lifts as a vehicle comes
    /// in; otherwise a pad inside it sends `channel`, which lifts the arm while a vehicle is in.
    struct GateDef {
        std::string name = "Gate";
        Pose pose;
        std::string id;
        engine::Vector3 size{6, 3, 8};
        bool selfOpening = true;
        std::string channel;
    };
    static engine::GameObject* Gate(const GateDef& def);

    /// A board with two lamps blinking every `changeTime` seconds, together or in turn.
    struct RoadblockDef {
        std::string name = "Roadblock";
        Pose pose;
        float changeTime = 0.5f;
        bool twoAtATime = false;
    };
    static engine::GameObject* Roadblock(const RoadblockDef& def);

    /// A post with a lamp that flashes every `flashSpeed` seconds.
    struct BeaconDef {
        std::string name = "Beacon";
        Pose pose;
        float flashSpeed = 0.5f;
    };
    static engine::GameObject* Beacon(const BeaconDef& def);

    /// A parked service vehicle (a static box of `size`, like the parked cars) with a roof
    /// light whose two lamps swap every `flickerTime` seconds.
    struct RoofLightDef {
        std::string name = "ServiceVan";
        Pose pose;
        engine::Vector3 size{2.0f, 2.2f, 5.0f};
        float flickerTime = 0.3f;
    };
    static engine::GameObject* RoofLightVehicle(const RoofLightDef& def);

    /// A car driving round a path of world points (`duration` seconds a lap), stopping now and
    /// then; its wheels turn while it rides.
    struct SplineRiderDef {
        std::string name = "Rider";
        std::vector<engine::Vector3> points;
        float duration = 40.0f;
        float rideMin = 3.0f, rideMax = 6.0f;
        float pauseMin = 1.0f, pauseMax = 2.0f;
        std::string material = "ParkedCar";
        /// Where along the path it starts, 0..1.
        float start = 0.0f;
    };
    static engine::GameObject* SplineRider(const SplineRiderDef& def);

    /// Decoration templates placed in turn along a path of world points.
    struct DecorationDef {
        std::string name = "Decoration";
        std::vector<engine::Vector3> points;
        /// Decoration template names ("Tree"); an unknown one leaves its places empty.
        std::vector<std::string> items;
        engine::SplineInstantiateSettings::Method method =
            engine::SplineInstantiateSettings::Method::SpacingDistance;
        float spacingMin = 10.0f, spacingMax = 10.0f;
        std::uint32_t seed = 0;
        /// Metres to the left of the path (negative: right).
        float sideOffset = 0.0f;
    };
    static engine::GameObject* Decoration(const DecorationDef& def);

    /// The decoration templates: "Tree", "Bush", "LampPost", "Bench".
    static void RegisterTemplates();
    static const std::vector<std::string>& DecorationNames();
};

}  // namespace velbrook::content
