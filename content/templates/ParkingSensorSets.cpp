/*
 * Builds one numbered parking sensor set for a vehicle: detection zones at both ends, bumper
 * visuals, a distance meter, an off sign and a beep source per end. Build takes the column count
 * and reach from FitOf and keeps an End record for the front and one for the rear. BuildZones
 * fills the band lists in that record, and BeepSource reads them afterwards, so the zones must
 * come first. The finished parts are linked into the ParkingSensorBase that Build returns.
 */
#include "content/templates/ParkingSensorSets.h"

#include <string>
#include <vector>

#include "content/common/Objects.h"
#include "game/Scripts/Small/ParkingSensor.h"
#include "game/Scripts/Small/ParkingSensorBase.h"
#include "game/Scripts/Small/ParkingSensorsBeepAudioController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/TextLabel3D.h"

namespace velbrook::content {

namespace {

using engine::GameObject;
using engine::Vector3;

// Zones stand clear of the ground, so the road under the bumper never counts as an obstacle.
constexpr float kZoneLift = 0.08f;
constexpr float kZoneHeight = 0.55f;

// Working record for one end, alive only while Build runs. Its zones and measure objects must be
// set before BuildZones, which parents to the first and takes the transform of the second.
struct End {
    End(const char* name_, float sign_) : name(name_), sign(sign_) {}
    const char* name;  // "Front", "Rear"
    float sign;        // +1 ahead, -1 behind
    GameObject* zones = nullptr;
    GameObject* measure = nullptr;
    GameObject* visual = nullptr;
    std::vector<engine::Ref<ParkingSensor>> bands[ParkingSensorSets::BANDS];
};

void BuildZones(const VehicleDef& v, const ParkingSensorSets::Fit& fit, End& end, bool measure) {
    const float bumper = v.size.z * 0.5f;
    // Centre height of a zone: with a clearance of 0.2 it is 0.2 + 0.08 + 0.275 = 0.555, so the
    // zone spans 0.28 to 0.83.
    const float y = v.clearance + kZoneLift + kZoneHeight * 0.5f;
    const float width = v.size.x / static_cast<float>(fit.columns);
    for (int c = 0; c < fit.columns; ++c) {
        // Columns split the vehicle's width evenly, and the half step gives the middle of a
        // column: a width of 1.8 in three columns puts the centres at -0.6, 0 and 0.6.
        float x = -v.size.x * 0.5f + width * (static_cast<float>(c) + 0.5f);
        for (int b = 0; b < ParkingSensorSets::BANDS; ++b) {
            // Nested bands: band b reaches (b + 1) / BANDS of the way out, from the bumper.
            float depth = fit.reach * static_cast<float>(b + 1) / ParkingSensorSets::BANDS;
            std::string name = std::string(end.name) + "_" + std::to_string(c + 1) + "_" + std::to_string(b + 1);
            // Moving the centre out by half the depth keeps the inner face 0.02 off the bumper for
            // every band, so only the outer face differs. With the bumper at 2.0 and a depth of
            // 1.2, the centre is 2.62 and the zone runs from 2.02 to 3.22. The sign mirrors this
            // for the rear.
            GameObject* zone =
                Objects::Create(name, end.zones, {x, y, end.sign * (bumper + 0.02f + depth * 0.5f)});
            Objects::AddBox(zone, {width, kZoneHeight, depth}, {}, true);
            auto* sensor = zone->AddComponent<ParkingSensor>();
            sensor->_distanceMeasurmentStart = end.measure->transform();
            // The outer band sees everything the inner ones do; measuring there is enough.
            sensor->_measureDistance = measure && b == ParkingSensorSets::BANDS - 1;
            GameObject* marker = Objects::Create("Marker", zone);
            Objects::AddMesh(marker, "SensorMarker", "SensorMarker");
            marker->SetActive(false);
            sensor->_SensorVisualToEnableWhenColliding = marker;
            end.bands[b].push_back(sensor);
        }
    }
}

GameObject* BeepSource(GameObject* parent, const End& end, const Vector3& at) {
    GameObject* go = Objects::Create(std::string("Beep") + end.name, parent, at);
    auto* source = go->AddComponent<engine::AudioSource>();
    source->SetLoop(true);
    // Keeps the looping source silent when the set is switched on, until something plays it.
    source->SetPlayOnAwake(false);
    auto* beeps = go->AddComponent<ParkingSensorsBeepAudioController>();
    // Slow for the far band, fast for the near one; the clips carry the rhythm.
    beeps->_beep_1 = engine::AudioClip::Create("Sensor_Beep_Slow", 0.8f);
    beeps->_beep_2 = engine::AudioClip::Create("Sensor_Beep_Medium", 0.45f);
    beeps->_beep_3 = engine::AudioClip::Create("Sensor_Beep_Fast", 0.2f);
    beeps->_mySensors_beep_1 = end.bands[0];
    beeps->_mySensors_beep_2 = end.bands[1];
    beeps->_mySensors_beep_3 = end.bands[2];
    return go;
}

}  // namespace

ParkingSensorSets::Fit ParkingSensorSets::FitOf(int set) {
    switch (set) {
        case 1: return {1, 1.2f};
        case 2: return {3, 1.6f};
        // Any number other than 1 and 2 lands here, negative ones included, and gets the longest
        // reach.
        default: return {3, 2.2f};
    }
}

ParkingSensorBase* ParkingSensorSets::Build(const VehicleDef& v, GameObject* vehicle, int set) {
    const Fit fit = FitOf(set);
    GameObject* root = Objects::Create("Sensors_" + std::to_string(set), vehicle);
    auto* base = root->AddComponent<ParkingSensorBase>();
    // Holds just the zones. Visuals, measuring points, meter and beep sources hang from the root,
    // so switching this parent off leaves them as they are.
    GameObject* parent = Objects::Create("SensorsParent", root);

    const float bumper = v.size.z * 0.5f;
    const float y = v.clearance + kZoneLift + kZoneHeight * 0.5f;
    End front("Front", 1.0f), rear("Rear", -1.0f);
    for (End* end : {&front, &rear}) {
        end->zones = Objects::Create(end->name, parent);
        end->measure = Objects::Create(std::string(end->name) + "_MeasureFrom", root, {0, y, end->sign * bumper});
        // Only the rear end measures distance, in keeping with the single meter at the rear bumper
        // and the rear-only list for the distance check.
        BuildZones(v, fit, *end, end == &rear);
        end->visual = Objects::Create(std::string(end->name) + "Visual", root, {0, y, end->sign * bumper});
        Objects::AddMesh(end->visual, "Sensor_Bumper_" + std::to_string(fit.columns), "Trim");
    }
    base->_sensorsParent = parent;
    base->_frontSensor = front.zones;
    base->_rearSensor = rear.zones;
    base->_frontSensorVisual = front.visual;
    base->_rearSensorVisual = rear.visual;
    // The outermost rear band, the same sensors that BuildZones set to measure; another band here
    // would hold sensors with measuring turned off.
    base->_rearParkingSensorsForDistanceCheck = rear.bands[BANDS - 1];

    GameObject* off = Objects::Create("SensorsOff", root, {0, v.size.y + 0.2f, 0});
    Objects::AddMesh(off, "SensorOff", "SensorOff");
    off->SetActive(false);
    base->_sensorOffState = off;

    GameObject* meter = Objects::Create("DistanceMeter", root, {0, v.size.y + 0.3f, -bumper});
    base->_distanceMeter = meter->AddComponent<engine::TextLabel3D>();

    base->_soundSource = BeepSource(root, rear, {0, y, -bumper});
    base->_soundSourceFront = BeepSource(root, front, {0, y, bumper});
    // Left inactive so that a vehicle can carry several sets, with none at work until its root is
    // switched on.
    root->SetActive(false);
    return base;
}

}  // namespace velbrook::content
