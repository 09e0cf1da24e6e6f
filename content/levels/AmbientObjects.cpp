/*
 * Assembles each ambient thing from plain objects, meshes and a behaviour that runs it: a builder
 * makes the root, hangs lamps, posts or wheels under it, then hands those children and the timings
 * to the behaviour's fields. Roots made through Posed take a world pose, while the spline kinds
 * start at the origin because their points are already in world space. Decoration loads its items
 * by path from Resources, so RegisterTemplates has to run before it for those paths to be found. A
 * gate's parts are tied together by strings built from its id: the tween id and the message
 * channel.
 */
#include "content/levels/AmbientObjects.h"

#include "content/common/Objects.h"
#include "content/levels/GatePad.h"
#include "game/Scripts/Small/EnableOnTrigger.h"
#include "game/Scripts/Small/FlashingObject.h"
#include "game/Scripts/Small/RedLightTrigger.h"
#include "game/Scripts/Small/RoofLight.h"
#include "game/Scripts/Small/Roadblock_Lights.h"
#include "game/Scripts/Small/SplineAnimateController.h"
#include "game/Scripts/Small/SplineCustomInstantiate.h"
#include "game/Scripts/Small/TrafficLight.h"
#include "platform/core/Resources.h"
#include "platform/feedback/AutoRotate.h"
#include "platform/feedback/MessageReceiver.h"
#include "platform/feedback/SplineAnimate.h"
#include "platform/feedback/SplineContainer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/TargetIndicator.h"

namespace velbrook::content {

namespace {

using engine::GameObject;
using engine::Vector3;

// Creates the object without a parent and writes the pose in world space, so the children added
// later use offsets from the ground point of the definition.
GameObject* Posed(const std::string& name, const AmbientObjects::Pose& pose) {
    GameObject* go = Objects::Create(name);
    go->transform()->SetPositionAndRotation(pose.position, engine::Quaternion::Euler(pose.euler));
    return go;
}

/// A lamp: a small mesh in a glowing material, on or off.
GameObject* Lamp(const char* name, GameObject* parent, const Vector3& at, const char* material, bool on) {
    GameObject* lamp = Objects::Create(name, parent, at);
    lamp->transform()->SetLocalScale({0.3f, 0.3f, 0.3f});
    Objects::AddMesh(lamp, "Lamp", material);
    lamp->SetActive(on);
    return lamp;
}

// Height of the arm's pivot above the gate's origin; the lift angle and the duration below shape
// the opening tween.
constexpr float kArmHeight = 1.0f;
constexpr float kArmLift = 85.0f;     // degrees
constexpr float kArmSeconds = 1.2f;

}  // namespace

// These names have to match the ones in kLooks, since a name listed here but not registered there
// would have no template to load.
const std::vector<std::string>& AmbientObjects::DecorationNames() {
    static const std::vector<std::string> names{"Tree", "Bush", "LampPost", "Bench"};
    return names;
}

void AmbientObjects::RegisterTemplates() {
    struct Look {
        const char* name;
        const char* material;
        Vector3 scale;
    };
    // Each row gives a template's name, its material and the size of its shape. The name is used
    // for the resource path, the root object and the mesh, so changing it changes all three.
    static constexpr Look kLooks[] = {
        {"Tree", "Foliage", {1.6f, 5.0f, 1.6f}},
        {"Bush", "Hedge", {1.2f, 0.9f, 1.2f}},
        {"LampPost", "Concrete", {0.3f, 4.5f, 0.3f}},
        {"Bench", "Prop", {1.6f, 0.5f, 0.5f}},
    };
    // The factory captures its row by value, so it doesn't depend on the loop variable that is
    // gone by the time a template is made.
    for (const Look& look : kLooks)
        engine::Resources::Register(std::string(DECORATION_PREFIX) + look.name, [look] {
            GameObject* go = Objects::Create(look.name);
            // The scale sits on a child, so the root keeps a scale of 1 and can be posed without
            // distorting anything else put under it.
            GameObject* shape = Objects::Create("Mesh", go);
            shape->transform()->SetLocalScale(look.scale);
            Objects::AddMesh(shape, look.name, look.material);
            return go;
        });
}

GameObject* AmbientObjects::TrafficLight(const TrafficLightDef& def) {
    GameObject* root = Posed(def.name, def.pose);
    auto* light = root->AddComponent<velbrook::TrafficLight>();
    light->_greenLightTime = def.green;
    light->_changeTime = def.yellow;
    light->_redLightTime = def.red;

    // The pole stands half a unit outside the zone's edge: with the default width of 6, that is 3
    // + 0.5 = 3.5 to the side.
    GameObject* pole = Objects::Create("Pole", root, {def.zone.x * 0.5f + 0.5f, 0, 0});
    Objects::AddMesh(pole, "TrafficLightPole", "Trim");
    // Just the green lamp starts lit, which agrees with the red-light zone below starting
    // inactive.
    light->RedLight = Lamp("RedLight", pole, {0, 3.2f, 0}, "LampRed", false);
    light->YellowLight = Lamp("YellowLight", pole, {0, 2.8f, 0}, "LampYellow", false);
    light->GreenLight = Lamp("GreenLight", pole, {0, 2.4f, 0}, "LampGreen", true);

    // Off until the first red phase.
    GameObject* zone = Objects::Create(ZONE_NAME, root);
    // Raising the centre by half the height rests the box on the ground: a height of 2 puts the
    // centre at 1 and the bottom at 0.
    Objects::AddBox(zone, def.zone, {0, def.zone.y * 0.5f, 0}, true);
    zone->AddComponent<RedLightTrigger>();
    zone->SetActive(false);
    light->RedLightTrigger = zone;
    return root;
}

// Builds the trigger box, the post and the arm for both sorts of gate, and adds the receiver, pad
// and indicator just for one that doesn't open by itself. Local X runs across the opening and Z
// along the approach, with the arm at Z = 0.
GameObject* AmbientObjects::Gate(const GateDef& def) {
    GameObject* root = Posed(def.name, def.pose);
    Objects::AddBox(root, def.size, {0, def.size.y * 0.5f, 0}, true);
    auto* gate = root->AddComponent<EnableOnTrigger>();
    gate->_ObjectID = def.id;
    gate->_EnableWithoutInteraction = def.selfOpening;

    GameObject* post = Objects::Create("BarrierPost", root, {def.size.x * 0.5f + 0.3f, 0, 0});
    Objects::AddMesh(post, "BarrierPost", "Barrier");
    // The arm turns up about its pivot on the post.
    GameObject* pivot = Objects::Create("BarrierArm", root, {def.size.x * 0.5f, kArmHeight, 0});
    // The arm's centre is moved back from the pivot by half the width. At a width of 6 the pivot
    // is at X = 3 and the arm's centre at X = 0, so turning the pivot swings the arm about its end
    // at the post instead of about its middle.
    GameObject* arm = Objects::Create("Arm", pivot, {-def.size.x * 0.5f, 0, 0});
    arm->transform()->SetLocalScale({def.size.x, 0.12f, 0.12f});
    Objects::AddMesh(arm, "BarrierArm", "Barrier");
    engine::Ref<GameObject> turned = pivot;
    // Made paused, so the arm stays down until something plays the tween by its id. Gates in one
    // scene need different ids, because the id is the only thing that tells their tweens apart.
    // Turning off auto kill keeps the tween after it has run, so it can be played again.
    engine::Tweens::Float(0.0f, kArmLift, kArmSeconds,
                          [turned](float angle) {
                              // The arm reaches towards negative X from its pivot, so a negative
                              // turn about Z is what raises its free end; a positive one would
                              // push it into the ground.
                              if (turned) turned->transform()->SetLocalEulerAngles({0, 0, -angle});
                          })
        .SetEase(engine::Ease::InOutSine)
        .SetId(TWEEN_PREFIX + def.id)
        .SetAutoKill(false)
        .SetTarget(pivot)
        .Pause();

    if (!def.selfOpening) {
        // An id of "7" without a channel gives "OpenGate7". The receiver here and the pad below
        // take the same string, which is what connects them.
        const std::string channel = def.channel.empty() ? "OpenGate" + def.id : def.channel;
        auto* receiver = pivot->AddComponent<engine::MessageReceiver>();
        receiver->channel = channel;
        const std::string tween = TWEEN_PREFIX + def.id;
        receiver->onMessage.AddListener([tween] { engine::Tweens::PlayForward(tween); });
        gate->_receiver = receiver;

        // Inside the gate's box, before the arm.
        const Vector3 padSize{def.size.x * 0.5f, 0.5f, def.size.z * 0.3f};
        GameObject* pad = Objects::Create("GatePad", root, {0, 0, -def.size.z * 0.25f});
        Objects::AddBox(pad, padSize, {0, padSize.y * 0.5f, 0}, true);
        GameObject* marking = Objects::Create("Marking", pad, {0, 0.01f, 0});
        marking->transform()->SetLocalScale({padSize.x, 1.0f, padSize.z});
        Objects::AddMesh(marking, "GatePad", "Hazard");
        pad->AddComponent<GatePad>()->channel = channel;
        auto* indicator = pad->AddComponent<engine::TargetIndicator>();
        // Disabled at the start and handed to the gate's behaviour, which holds the pointer to it.
        indicator->SetEnabled(false);
        gate->_targetIndicator = indicator;
    }
    return root;
}

GameObject* AmbientObjects::Roadblock(const RoadblockDef& def) {
    GameObject* root = Posed(def.name, def.pose);
    GameObject* board = Objects::Create("Board", root, {0, 0.6f, 0});
    board->transform()->SetLocalScale({2.4f, 0.4f, 0.1f});
    Objects::AddMesh(board, "RoadblockBoard", "Hazard");
    // Both lamps are created dark; the behaviour gets them together with the interval and the
    // choice between blinking together or in turn.
    auto* lights = root->AddComponent<Roadblock_Lights>();
    lights->_light_0 = Lamp("Light_0", root, {-1.0f, 1.0f, 0}, "LampYellow", false);
    lights->_light_1 = Lamp("Light_1", root, {1.0f, 1.0f, 0}, "LampYellow", false);
    lights->_changeTime = def.changeTime;
    lights->_twoAtATime = def.twoAtATime;
    return root;
}

GameObject* AmbientObjects::Beacon(const BeaconDef& def) {
    GameObject* root = Posed(def.name, def.pose);
    GameObject* post = Objects::Create("Post", root);
    post->transform()->SetLocalScale({0.15f, 1.2f, 0.15f});
    Objects::AddMesh(post, "BeaconPost", "Hazard");
    auto* flashing = root->AddComponent<FlashingObject>();
    flashing->_go = Lamp("BeaconLamp", root, {0, 1.3f, 0}, "LampYellow", true);
    flashing->_flashSpeed = def.flashSpeed;
    return root;
}

GameObject* AmbientObjects::RoofLightVehicle(const RoofLightDef& def) {
    GameObject* root = Posed(def.name, def.pose);
    // Parked like the level's other cars: a solid box that counts a hit.
    Objects::AddBox(root, def.size, {0, def.size.y * 0.5f, 0});
    Objects::AddMesh(root, "ServiceVan", "ServiceVan");
    // The bar sits 0.1 above the top of the box and forward of its middle: the default van gets a
    // height of 2.3 and a Z of 1.5.
    GameObject* bar = Objects::Create("RoofLight", root, {0, def.size.y + 0.1f, def.size.z * 0.3f});
    auto* roof = bar->AddComponent<velbrook::RoofLight>();
    // One lamp starts lit and the other dark, so the two are already opposite before the first
    // swap.
    roof->_light_1 = Lamp("Lamp_1", bar, {-0.4f, 0, 0}, "LampBlue", true);
    roof->_light_2 = Lamp("Lamp_2", bar, {0.4f, 0, 0}, "LampBlue", false);
    roof->_flickerTime = def.flickerTime;
    return root;
}

GameObject* AmbientObjects::SplineRider(const SplineRiderDef& def) {
    GameObject* root = Objects::Create(def.name);
    auto* path = root->AddComponent<engine::SplineAnimate>();
    path->points = def.points;
    path->duration = def.duration;
    path->loop = true;
    // The start position is set after the points and the duration, so it applies to this path and
    // not to an empty one.
    path->SetNormalizedTime(def.start);
    GameObject* body = Objects::Create("Body", root, {0, 0.35f, 0});
    body->transform()->SetLocalScale({1.8f, 1.4f, 4.4f});
    Objects::AddMesh(body, "TrafficCar", def.material);

    auto* rider = root->AddComponent<SplineAnimateController>();
    rider->_sa = path;
    rider->_minRideTime = def.rideMin;
    rider->_maxRideTime = def.rideMax;
    rider->_minPauseTime = def.pauseMin;
    rider->_maxPauseTime = def.pauseMax;
    // Two axles at Z = 1.4 and -1.4, with the wheels at X = 0.85 on either side. Their centre
    // height of 0.35 is half of the 0.7 scale given to them below.
    const Vector3 wheelsAt[] = {{-0.85f, 0.35f, 1.4f}, {0.85f, 0.35f, 1.4f}, {-0.85f, 0.35f, -1.4f}, {0.85f, 0.35f, -1.4f}};
    for (const Vector3& at : wheelsAt) {
        GameObject* wheel = Objects::Create("Wheel", root, at);
        wheel->transform()->SetLocalScale({0.25f, 0.7f, 0.7f});
        Objects::AddMesh(wheel, "Wheel", "Tyre");
        auto* turn = wheel->AddComponent<engine::AutoRotate>();
        turn->axis = engine::Vector3::right();
        turn->speed = 360.0f;
        // The rider keeps a reference to each wheel's rotation, since turning has to follow its
        // rides and pauses.
        rider->_rotateObjects.emplace_back(turn);
    }
    return root;
}

GameObject* AmbientObjects::Decoration(const DecorationDef& def) {
    GameObject* root = Objects::Create(def.name);
    auto* container = root->AddComponent<engine::SplineContainer>();
    container->AddSpline(def.points);
    auto* deco = root->AddComponent<SplineCustomInstantiate>();
    deco->container = container;
    deco->method = def.method;
    deco->spacingMin = def.spacingMin;
    deco->spacingMax = def.spacingMax;
    deco->seed = def.seed;
    // Equal minimum and maximum leave no random spread, so the whole row keeps one distance from
    // the path. A sideOffset of 4 becomes X = -4 in the spline's own space, which is 4 metres to
    // the left.
    deco->positionOffset.min = deco->positionOffset.max = {-def.sideOffset, 0, 0};
    deco->positionOffset.space = engine::SplineInstantiateSettings::OffsetSpace::Spline;
    // Items keep the order of the definition and share the same weight of 1.
    for (const std::string& item : def.items)
        deco->items.push_back({engine::Resources::Load(std::string(DECORATION_PREFIX) + item), 1.0f});
    return root;
}

}  // namespace velbrook::content
