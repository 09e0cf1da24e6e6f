/*
 * Builds one level of a layout file into the scene. Build evaluates each object's expressions with
 * the level's parameter values, mirrors the pose if asked, checks the result and passes it to
 * BuildObject, which picks the construction by kind and sends the ambient kinds on to
 * BuildAmbient. A LevelContext travels along and holds what objects share, such as the spot
 * manager and the parent of the movable props, both made on first use. An object with unusable
 * values is logged and left out while the others are still built.
 */
#include "content/levels/LevelBuilder.h"

#include <cmath>

#include "content/common/Objects.h"
#include "content/levels/AmbientObjects.h"
#include "content/levels/TrailerReadyLink.h"
#include "content/templates/TrailerTemplate.h"
#include "content/templates/VehicleCatalog.h"
#include "content/templates/VehicleTemplates.h"
#include "game/Scripts/Small/Checkpoint.h"
#include "game/Scripts/Small/CheckpointManager.h"
#include "game/Scripts/Small/FailTrigger.h"
#include "game/Scripts/Small/ObjectCollisionCheck.h"
#include "game/Scripts/Small/ParkingSpot.h"
#include "game/Scripts/Small/VehicleCustomizationComponent.h"
#include "game/Scripts/VehicleSpawner.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/Trailer.h"

namespace velbrook::content {

namespace {

using engine::GameObject;
using engine::Vector3;
using Kind = LevelLayoutFile::Kind;

// One object's expressions as numbers for this level. Build has already mirrored the pose when the
// builders get it, so they must not mirror it again.
struct Evaluated {
    Vector3 position, rotation, size, scale, collider;
};

Vector3 Eval(const LevelLayoutFile::Vector& v, std::span<const float> values) {
    return {v.x.Evaluate(values), v.y.Evaluate(values), v.z.Evaluate(values)};
}

// A value that is not a number compares false here, so it is rejected along with zero and
// negatives.
bool Positive(const Vector3& v) { return v.x > 0.0f && v.y > 0.0f && v.z > 0.0f; }
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// Why the evaluated values can't be built, or nullptr.
const char* Unusable(const LevelLayoutFile::Object& o, const Evaluated& e) {
    if (!Finite(e.position) || !Finite(e.rotation)) return "its pose is not a finite number";
    // Size, scale and collider are checked just for kinds that use them, as the others may leave
    // them at zero. The ambient kinds that need a size are checked in BuildAmbient.
    bool sized = o.kind == Kind::Wall || o.kind == Kind::Kerb || o.kind == Kind::ParkingSpot ||
                 o.kind == Kind::FailZone || o.kind == Kind::Checkpoint;
    bool prop = o.kind == Kind::Prop || o.kind == Kind::MovableProp;
    if (sized && !Positive(e.size)) return "'size' is not above 0";
    if (prop && !Positive(e.scale)) return "'scale' is not above 0";
    if (prop && o.flag && !Positive(e.collider)) return "'collider' is not above 0";
    return nullptr;
}

/// A box standing on its object's origin.
engine::BoxCollider* StandingBox(GameObject* go, const Vector3& size, bool trigger = false) {
    return Objects::AddBox(go, size, {0, size.y * 0.5f, 0}, trigger);
}

/// Puts an object where the layout says, in world space.
GameObject* Pose(GameObject* go, const Evaluated& e) {
    go->transform()->SetPositionAndRotation(e.position, engine::Quaternion::Euler(e.rotation));
    return go;
}

// The pose is written in world space after parenting, so a layout's coordinates mean the same with
// or without a parent.
GameObject* Place(const LevelLayoutFile::Object& o, const Evaluated& e, GameObject* parent = nullptr) {
    return Pose(Objects::Create(o.name, parent), e);
}

/// What the objects of one level share while it is built.
struct LevelContext {
    // Compared with the builder's mode constants when the manager is made.
    int mode = 0;
    std::string scene;
    /// The parent of the movable props, made with the first one.
    GameObject* movableProps = nullptr;
    /// "ParkingSpotManager", made with the first spot or checkpoint.
    CheckpointManager* manager = nullptr;
    /// The level's parameter values and mirroring, for the points of spline kinds.
    std::vector<float> values;
    // Needed because spline points are evaluated in BuildAmbient, after Build has mirrored the
    // object's own pose.
    bool mirrored = false;

    GameObject* MovablePropsRoot() {
        // A level without movable props gets no empty parent object.
        if (!movableProps) movableProps = Objects::Create(LevelBuilder::MOVABLE_PROPS_NAME);
        return movableProps;
    }
    // The mode flags are set as soon as the manager exists, because the parking spot case reads
    // _survivalMode to decide whether to record its spot.
    CheckpointManager* Manager() {
        if (!manager) {
            // At the origin: its children's poses are the layout's own. The HUD finds it by name.
            manager = Objects::Create(LevelBuilder::SPOT_MANAGER_NAME)->AddComponent<CheckpointManager>();
            manager->_trailerMode = mode == LevelBuilder::TRAILER_MODE;
            manager->_survivalMode = mode == LevelBuilder::SURVIVAL_MODE;
        }
        return manager;
    }
};

/// A marker that stands on a checkpoint's gate, hidden until the checkpoint shows it.
GameObject* GateMarker(GameObject* gate, const char* name, const char* material, const Vector3& size) {
    // The marker takes the gate's full size as its scale and stays inactive, so neither state
    // shows before the checkpoint picks one.
    GameObject* m = Objects::Create(name, gate);
    m->transform()->SetLocalScale(size);
    Objects::AddMesh(m, "CheckpointGate", material);
    m->SetActive(false);
    return m;
}

/// The world around the player: lights, gates, blinkers and the spline kinds.
void BuildAmbient(const LevelLayoutFile::Object& o, const Evaluated& e, LevelContext& level) {
    // The size and all points are checked before anything is created, so a rejected object leaves
    // no half-built parts in the scene.
    const auto& a = o.ambient;
    const AmbientObjects::Pose pose{e.position, e.rotation};
    const bool sized = o.kind == Kind::TrafficLight || o.kind == Kind::Gate || o.kind == Kind::RoofLight;
    if (sized && !Positive(e.size)) {
        engine::Log::Error(level.scene + ": " + o.where + " '" + o.name + "': its size is not above 0 at this level; left out.");
        return;
    }
    std::vector<Vector3> points;
    for (const LevelLayoutFile::Vector& p : a.points) {
        Vector3 v = Eval(p, level.values);
        // A point at X = 4 moves to X = -4, matching what Build does to positions.
        if (level.mirrored) v.x = -v.x;
        if (!Finite(v)) {
            engine::Log::Error(level.scene + ": " + o.where + " '" + o.name + "': a point is not a finite number at this level; left out.");
            return;
        }
        points.push_back(v);
    }
    switch (o.kind) {
        case Kind::TrafficLight:
            // These definitions are filled by position, so the values must follow the order of the
            // struct's fields. Swapping two of the times would still compile and give the light
            // the wrong phases.
            AmbientObjects::TrafficLight({o.name, pose, a.green, a.yellow, a.red, e.size});
            break;
        case Kind::Gate:
            AmbientObjects::Gate({o.name, pose, a.id, e.size, a.selfOpening, a.channel});
            break;
        case Kind::Roadblock:
            // The layout's single interval serves as the blink time here, the flash time of a
            // beacon and the swap time of a roof light.
            AmbientObjects::Roadblock({o.name, pose, a.interval, a.twoAtATime});
            break;
        case Kind::Beacon:
            AmbientObjects::Beacon({o.name, pose, a.interval});
            break;
        case Kind::RoofLight:
            AmbientObjects::RoofLightVehicle({o.name, pose, e.size, a.interval});
            break;
        case Kind::SplineRider: {
            // The material is not set, so a rider placed by a layout keeps the definition's
            // default, "ParkedCar".
            AmbientObjects::SplineRiderDef rider;
            rider.name = o.name;
            // The points can be moved out because one case runs per call and nothing reads them
            // afterwards.
            rider.points = std::move(points);
            rider.duration = a.duration;
            rider.rideMin = a.rideMin;
            rider.rideMax = a.rideMax;
            rider.pauseMin = a.pauseMin;
            rider.pauseMax = a.pauseMax;
            rider.start = a.start;
            AmbientObjects::SplineRider(rider);
            break;
        }
        case Kind::SplineDecoration: {
            using Method = engine::SplineInstantiateSettings::Method;
            AmbientObjects::DecorationDef deco;
            deco.name = o.name;
            deco.points = std::move(points);
            deco.items = a.items;
            // 0 selects a count of instances and 2 a linear distance; other values fall to spacing
            // distance.
            deco.method = a.method == 0 ? Method::InstanceCount : a.method == 2 ? Method::LinearDistance : Method::SpacingDistance;
            deco.spacingMin = a.spacingMin;
            deco.spacingMax = a.spacingMax;
            deco.seed = static_cast<std::uint32_t>(a.seed);
            // Mirroring swaps left and right of the path. With the path at X = 4 and a row 3 to
            // its left at X = 1, the mirrored row belongs at -1, which is 3 to the right of -4, so
            // the side becomes -3.
            deco.sideOffset = level.mirrored ? -a.side : a.side;
            AmbientObjects::Decoration(deco);
            break;
        }
        default:
            break;
    }
}

// What o.flag means depends on the kind: a spawner passes it to _spawnVehicle, a wall or kerb gets
// the "Road" tag from it, and a prop gets a collider.
void BuildObject(const LevelLayoutFile::Object& o, const Evaluated& e, LevelContext& level) {
    switch (o.kind) {
        case Kind::Spawner:
            Place(o, e)->AddComponent<VehicleSpawner>()->_spawnVehicle = o.flag;
            break;
        case Kind::Wall:
        case Kind::Kerb: {
            GameObject* go = Place(o, e);
            if (o.flag) go->SetTag("Road");
            StandingBox(go, e.size);
            Objects::AddMesh(go, o.mesh, o.material);
            break;
        }
        case Kind::ParkingSpot: {
            // The spot's behaviour sits on the manager's child with its box. A checkpoint
            // level's manager shows its first spot after the last checkpoint; a survival
            // manager shows its spots one at a time.
            CheckpointManager* manager = level.Manager();
            GameObject* spot = Place(o, e, manager->gameObject());
            StandingBox(spot, e.size, true);
            auto* behaviour = spot->AddComponent<ParkingSpot>();
            // Painted on the ground, one colour per state; the spot shows the one it is in.
            auto marking = [&](const char* name, const char* material) {
                // Lifted by 0.01 so the marking doesn't lie in the same plane as the ground. Its
                // footprint follows the spot's size while its height scale stays 1.
                GameObject* m = Objects::Create(name, spot, {0, 0.01f, 0});
                m->transform()->SetLocalScale({e.size.x, 1.0f, e.size.z});
                Objects::AddMesh(m, LevelBuilder::SPOT_MARKING_MESH, material);
                return m;
            };
            behaviour->_yellowColor = marking("Yellow", "SpotYellow");
            behaviour->_greenColor = marking("Green", "SpotGreen");
            // Yellow is left active, so it is the colour a new spot starts with.
            behaviour->_greenColor->SetActive(false);
            // The first spot in the layout is the one recorded, and later ones don't replace it,
            // so the order of objects matters. Survival levels record none here.
            if (!manager->_survivalMode && !manager->ParkingSpot) manager->ParkingSpot = spot;
            break;
        }
        case Kind::Checkpoint: {
            // Calling Manager here means a level with checkpoints has its manager even when no
            // parking spot came first.
            GameObject* gate = Place(o, e, level.Manager()->gameObject());
            StandingBox(gate, e.size, true);
            auto* checkpoint = gate->AddComponent<Checkpoint>();
            checkpoint->_activeState = GateMarker(gate, "Active", "CheckpointActive", e.size);
            checkpoint->_reachedState = GateMarker(gate, "Reached", "CheckpointReached", e.size);
            break;
        }
        case Kind::Trailer: {
            GameObject* go = Pose(TrailerTemplate::Build(o.name), e);
            // The link gets the trailer component of the same object, so it has to be added after
            // the template has been built.
            go->AddComponent<TrailerReadyLink>()->trailer = go->GetComponent<engine::Trailer>();
            break;
        }
        case Kind::Vehicle: {
            // The object's name doubles as the key into the vehicle catalog. An unknown name is
            // logged before anything is created.
            const VehicleDef* def = VehicleCatalog::FindLevelVehicle(o.name);
            if (!def) {
                engine::Log::Error(level.scene + ": " + o.where + ": no level vehicle '" + o.name +
                                   "'; left out.");
                break;
            }
            GameObject* go = Pose(VehicleTemplates::Build(*def), e);
            // Wears the paint of the player's own vehicle.
            go->GetComponent<VehicleCustomizationComponent>()->_thisIsTruckOrBus = true;
            break;
        }
        case Kind::Prop: {
            GameObject* go = Place(o, e);
            go->transform()->SetLocalScale(e.scale);
            Objects::AddMesh(go, o.mesh, o.material);
            // Without the flag the prop is only drawn and has no collider, so its collider values
            // go unused.
            if (o.flag) StandingBox(go, e.collider);
            break;
        }
        case Kind::MovableProp: {
            // The prop watches its place relative to this parent; the parent itself may be
            // moved (into the environment's levels folder) without that counting as a knock.
            GameObject* go = Place(o, e, level.MovablePropsRoot());
            go->transform()->SetLocalScale(e.scale);
            Objects::AddMesh(go, o.mesh, o.material);
            StandingBox(go, e.collider);
            go->AddComponent<engine::Rigidbody>()->SetMass(o.mass);
            // Added once the parent and pose are set, so the place it watches is the one from the
            // layout.
            go->AddComponent<ObjectCollisionCheck>();
            break;
        }
        case Kind::FailZone: {
            GameObject* go = Place(o, e);
            auto* zone = go->AddComponent<FailTrigger>();
            // The behaviour is given its own trigger box. The mesh is optional, so a zone without
            // one has nothing drawn.
            zone->_bc = StandingBox(go, e.size, true);
            if (!o.mesh.empty()) Objects::AddMesh(go, o.mesh, o.material);
            break;
        }
        case Kind::TrafficLight:
        case Kind::Gate:
        case Kind::Roadblock:
        case Kind::Beacon:
        case Kind::RoofLight:
        case Kind::SplineRider:
        case Kind::SplineDecoration:
            BuildAmbient(o, e, level);
            break;
    }
}

}  // namespace

// Mode 2 and number 14 give "Level_2_14". Build also puts this name in front of its log messages.
std::string LevelBuilder::SceneName(int mode, int number) {
    return "Level_" + std::to_string(mode) + "_" + std::to_string(number);
}

// Returns false just when the level or its layout is not found, before anything is built. Objects
// that were left out don't change the result, so true does not mean that every object was placed.
bool LevelBuilder::Build(const LevelLayoutFile& file, int number) {
    const LevelLayoutFile::Level* level = file.FindLevel(number);
    if (!level || !level->layout) {
        engine::Log::Error("Level layout " + file.origin() + " has no level " + std::to_string(number) + ".");
        return false;
    }
    const std::vector<float> values = level->ParamValues();
    const bool mirrored = level->Mirrored();
    const std::string scene = SceneName(file.mode(), number);
    LevelContext context;
    context.mode = file.mode();
    context.scene = scene;
    context.values = values;
    context.mirrored = mirrored;
    // Objects are built in layout order, which decides which parking spot the manager records as
    // its first.
    for (const LevelLayoutFile::Object& o : level->layout->objects) {
        // All five vectors are evaluated whatever the kind, in the order the struct declares them;
        // Unusable then looks at the ones that matter.
        Evaluated e{Eval(o.position, values), Eval(o.rotation, values), Eval(o.size, values),
                    Eval(o.scale, values), Eval(o.collider, values)};
        // A position X of 5 with a turn of 30 about Y becomes -5 and -30. Height, depth, the turn
        // about X and the sizes stay as they are.
        if (mirrored) {
            // Across the X = 0 plane: turns about Y and Z change sense.
            e.position.x = -e.position.x;
            e.rotation.y = -e.rotation.y;
            e.rotation.z = -e.rotation.z;
        }
        // The check runs on this level's numbers, so an object can be left out of one level and
        // still be built in another that shares the layout.
        if (const char* bad = Unusable(o, e)) {
            engine::Log::Error(scene + ": " + o.where + " '" + o.name + "': " + bad +
                               " at this level; left out.");
            continue;
        }
        BuildObject(o, e, context);
    }
    return true;
}

}  // namespace velbrook::content
