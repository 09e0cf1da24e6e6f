/*
 * Turns the garage and level-vehicle JSON files into checked VehicleDef records. Load reads a file
 * of bounded size and hands its text to Parse, which passes each list entry to ParseVehicle. That
 * throws DataFields::Error at the first rule an entry breaks, and Parse catches it per entry, so
 * one bad vehicle costs only itself. Garage and LevelVehicles each keep their list in a function
 * static, so a file is read on first use, and the pointers handed out by the two lookups point
 * into those lists.
 */
#include "content/templates/VehicleCatalog.h"

#include <optional>
#include <set>

#include "content/common/DataFields.h"
#include "platform/core/BoundedRead.h"
#include "platform/core/Log.h"
#include "platform/services/ContentFolder.h"

namespace velbrook::content {

namespace {

using nlohmann::json;

// Matches exact lower-case words and has no fallback: "Rear" throws, and Parse then drops the
// vehicle.
VehicleDef::Drive ParseDrive(const std::string& s) {
    if (s == "front") return VehicleDef::Drive::Front;
    if (s == "rear") return VehicleDef::Drive::Rear;
    if (s == "all") return VehicleDef::Drive::All;
    throw DataFields::Error("'drive' must be front, rear or all, not '" + s + "'");
}

// A value that is not a string becomes an empty one and so reaches the throw at the end. Calling
// get on it directly would raise the JSON library's own exception, which Parse does not catch.
VehicleDef::View ParseView(const json& v) {
    std::string s = v.is_string() ? v.get<std::string>() : std::string();
    if (s == "outside") return VehicleDef::View::Outside;
    if (s == "inside") return VehicleDef::View::Inside;
    if (s == "hood") return VehicleDef::View::Hood;
    throw DataFields::Error("'views' holds an unknown view '" + v.dump() + "'");
}

// Keeps the file's order, which becomes the order of the forward gears. A missing key, a value
// that is no list and an empty list all give the same error.
std::vector<float> Ratios(const json& entry, std::string_view key) {
    const json* v = DataFields::Find(entry, key);
    if (!v || !v->is_array() || v->empty())
        throw DataFields::Error("'" + std::string(key) + "' must be a list of gear ratios");
    std::vector<float> out;
    for (const json& r : *v) {
        float ratio = DataFields::AsNumber(r, "a gear ratio");
        // The negated test also refuses NaN, which a plain "ratio <= 0" would let through.
        if (!(ratio > 0.0f)) throw DataFields::Error("gear ratios must be above 0");
        out.push_back(ratio);
    }
    return out;
}

VehicleDef ParseVehicle(const json& e) {
    if (!e.is_object()) throw DataFields::Error("not an object");
    // Refusing unknown keys stops a misspelt optional field from silently falling back to its
    // default. A new field has to be added to this list as well as read below, or entries that use
    // it are left out.
    std::string unknown = DataFields::UnknownKey(
        e, {"id", "model", "mass", "size", "clearance", "wheelbase", "track", "wheelRadius",
            "frontOverhang", "engine", "drive", "gears", "reverseGear", "finalDrive", "maxSteer",
            "brakeTorque", "views", "cameraDistance", "mirrors", "plates", "sensorSets", "towHitch"});
    if (!unknown.empty()) throw DataFields::Error("unknown field '" + unknown + "'");

    VehicleDef v;
    v.id = DataFields::Integer(e, "id");
    if (v.id < 0) throw DataFields::Error("'id' must not be negative");
    v.model = DataFields::Text(e, "model");
    if (v.model.empty()) throw DataFields::Error("'model' is empty");
    v.mass = DataFields::Positive(e, "mass");
    v.size = DataFields::Vector(e, "size");
    if (!(v.size.x > 0 && v.size.y > 0 && v.size.z > 0))
        throw DataFields::Error("'size' must be three lengths above 0");
    v.clearance = DataFields::Positive(e, "clearance");
    v.wheelbase = DataFields::Positive(e, "wheelbase");
    v.track = DataFields::Positive(e, "track");
    v.wheelRadius = DataFields::Positive(e, "wheelRadius");
    v.frontOverhang = DataFields::Positive(e, "frontOverhang");
    // Keeps the body height, size.y less clearance, above zero for the template's meshes and
    // boxes.
    if (v.clearance >= v.size.y) throw DataFields::Error("'clearance' must be below the height");
    // Keeps the rear axle ahead of the rear bumper: 0.8 + 2.6 = 3.4 fits a length of 4.2, and an
    // exact fit is refused.
    if (v.frontOverhang + v.wheelbase >= v.size.z)
        throw DataFields::Error("'wheelbase' and 'frontOverhang' do not fit in the length");

    const json* engine = DataFields::Find(e, "engine");
    if (!engine || !engine->is_object()) throw DataFields::Error("'engine' is missing");
    std::string type = DataFields::Text(*engine, "type");
    // The template copies this number straight into the engine and compares it with
    // VehicleEngine::ELECTRIC, so the two numberings have to agree.
    if (type == "combustion") v.engineType = 0;
    else if (type == "electric") v.engineType = 1;
    else throw DataFields::Error("engine 'type' must be combustion or electric, not '" + type + "'");
    v.power = DataFields::Positive(*engine, "power");
    v.maxPowerRpm = DataFields::Positive(*engine, "maxPowerRpm");
    v.revLimiterRpm = DataFields::Positive(*engine, "revLimiterRpm");
    if (v.revLimiterRpm <= v.maxPowerRpm)
        throw DataFields::Error("'revLimiterRpm' must be above 'maxPowerRpm'");

    v.drive = ParseDrive(DataFields::Text(e, "drive"));
    v.gears = Ratios(e, "gears");
    v.reverseGear = DataFields::Positive(e, "reverseGear");
    v.finalDrive = DataFields::Positive(e, "finalDrive");
    v.maxSteer = DataFields::Positive(e, "maxSteer");
    v.brakeTorque = DataFields::Positive(e, "brakeTorque");

    const json* views = DataFields::Find(e, "views");
    if (!views || !views->is_array() || views->empty())
        throw DataFields::Error("'views' must list the cameras");
    // A new VehicleDef already lists three views; without the clear, the file's views would be
    // added after them.
    v.views.clear();
    for (const json& view : *views) v.views.push_back(ParseView(view));
    // BuildCameras leaves only the first view's camera active, so this makes a vehicle start on
    // the orbit view.
    if (v.views.front() != VehicleDef::View::Outside)
        throw DataFields::Error("the first of 'views' must be outside");
    v.cameraDistance = DataFields::Positive(e, "cameraDistance");
    v.mirrors = DataFields::Flag(e, "mirrors", true);
    v.towHitch = DataFields::Flag(e, "towHitch", true);

    // Both flags default to true in VehicleDef but are opt-in here: ["rear"] gives a rear plate
    // only, and no "plates" field gives none.
    v.frontPlate = v.rearPlate = false;
    if (const json* plates = DataFields::Find(e, "plates")) {
        if (!plates->is_array()) throw DataFields::Error("'plates' must be a list");
        for (const json& p : *plates) {
            if (p == "front") v.frontPlate = true;
            else if (p == "rear") v.rearPlate = true;
            else throw DataFields::Error("'plates' holds an unknown place '" + p.dump() + "'");
        }
    }
    // An entry without this field gets no sensors, although VehicleDef's own default is 3.
    v.sensorSets = DataFields::Integer(e, "sensorSets", 0);
    if (v.sensorSets < 0 || v.sensorSets > VehicleCatalog::MAX_SENSOR_SETS)
        throw DataFields::Error("'sensorSets' must be 0 to 3");
    return v;
}

}  // namespace

std::vector<VehicleDef> VehicleCatalog::Parse(std::string_view text, std::string_view origin) {
    std::vector<VehicleDef> out;
    // With exceptions switched off, malformed text yields a discarded value. That is not an
    // object, so it takes the same error path as a file without the list.
    json doc = json::parse(text, nullptr, false);
    const json* list = doc.is_object() ? DataFields::Find(doc, "vehicles") : nullptr;
    if (!list || !list->is_array()) {
        engine::Log::Error(std::string(origin) + ": not a garage file (no \"vehicles\" list).");
        return out;
    }
    std::set<int> ids;
    for (size_t i = 0; i < list->size(); ++i) {
        try {
            VehicleDef v = ParseVehicle((*list)[i]);
            // An id is taken only once its entry has parsed, so a bad entry does not block a later
            // good one with the same id. Among good entries the first wins.
            if (!ids.insert(v.id).second)
                throw DataFields::Error("vehicle " + std::to_string(v.id) + " is listed twice");
            out.push_back(std::move(v));
        } catch (const DataFields::Error& err) {
            // Entries are counted from 0: the third vehicle is reported as entry 2.
            engine::Log::Error(std::string(origin) + ", vehicle entry " + std::to_string(i) + ": " +
                               err.what() + "; left out.");
        }
    }
    return out;
}

std::vector<VehicleDef> VehicleCatalog::Load(const std::filesystem::path& file) {
    engine::ReadRefusal refusal;
    const std::optional<std::string> text = engine::ReadFileBounded(file, MAX_FILE_BYTES, &refusal);
    if (!text) {
        const std::string why = refusal.kind == engine::ReadRefusal::Kind::CantRead ? "" : ": it " + refusal.reason;
        engine::Log::Error("Can't read the garage file " + file.string() + why + ".");
        return {};
    }
    return Parse(*text, file.filename().string());
}

// A failed load is kept too: the list then stays empty for the rest of the process.
const std::vector<VehicleDef>& VehicleCatalog::Garage() {
    static const std::vector<VehicleDef> garage =
        Load(engine::ContentFolder::DataFile("vehicles.json"));
    return garage;
}

const VehicleDef* VehicleCatalog::Find(int id) {
    for (const VehicleDef& v : Garage())
        if (v.id == id) return &v;
    return nullptr;
}

// Parse starts a fresh id set on each call, so an id may appear both here and in the garage.
const std::vector<VehicleDef>& VehicleCatalog::LevelVehicles() {
    static const std::vector<VehicleDef> vehicles =
        Load(engine::ContentFolder::DataFile("level_vehicles.json"));
    return vehicles;
}

// Only ids are checked for duplicates, so of two entries with the same model the earlier one is
// returned.
const VehicleDef* VehicleCatalog::FindLevelVehicle(std::string_view model) {
    for (const VehicleDef& v : LevelVehicles())
        if (v.model == model) return &v;
    return nullptr;
}

}  // namespace velbrook::content
