/*
 * Turns the JSON text of a level layout file into numbered levels that point at shared layouts.
 * Load reads the file and hands its text to Parse, which has a Reader read the mode, then the
 * layouts, then the level ranges that refer to them. Numbers in a layout stay expressions over its
 * parameters, and a level carries the parameter rules that give them values, so one layout can
 * serve many levels. A faulty object, layout or levels entry is logged and dropped on its own,
 * while a fault in the file's frame makes Parse return null.
 */
#include "content/levels/LevelLayoutFile.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "content/common/DataFields.h"
#include "platform/core/BoundedRead.h"
#include "platform/core/Log.h"

namespace velbrook::content {

namespace {

using nlohmann::json;
using Error = DataFields::Error;

// Highest level number an entry may name. RangeOf checks it before making any levels, so a
// mistyped "to" of 1000000 is refused instead of filling memory with a million of them.
constexpr int kMaxLevel = 1000;

// Pairs the "kind" text of an object with its enumerator. The views point at string literals, so
// they stay valid for the whole run.
struct KindInfo {
    std::string_view key;
    LevelLayoutFile::Kind kind;
};
// Searched from front to back by ObjectOf. A kind added here also needs a case in ObjectOf, and an
// ambient one needs a case in AmbientOf too, since those cases fill the list of known fields and
// the kind's own values.
constexpr KindInfo kKinds[] = {
    {"spawner", LevelLayoutFile::Kind::Spawner},
    {"wall", LevelLayoutFile::Kind::Wall},
    {"kerb", LevelLayoutFile::Kind::Kerb},
    {"parkingSpot", LevelLayoutFile::Kind::ParkingSpot},
    {"prop", LevelLayoutFile::Kind::Prop},
    {"movableProp", LevelLayoutFile::Kind::MovableProp},
    {"failZone", LevelLayoutFile::Kind::FailZone},
    {"checkpoint", LevelLayoutFile::Kind::Checkpoint},
    {"trailer", LevelLayoutFile::Kind::Trailer},
    {"vehicle", LevelLayoutFile::Kind::Vehicle},
    {"trafficLight", LevelLayoutFile::Kind::TrafficLight},
    {"gate", LevelLayoutFile::Kind::Gate},
    {"roadblock", LevelLayoutFile::Kind::Roadblock},
    {"beacon", LevelLayoutFile::Kind::Beacon},
    {"roofLight", LevelLayoutFile::Kind::RoofLight},
    {"splineRider", LevelLayoutFile::Kind::SplineRider},
    {"splineDecoration", LevelLayoutFile::Kind::SplineDecoration},
};

// Used when a movable prop gives no "mass"; a mass that is given must be above 0.
constexpr float kDefaultPropMass = 5.0f;

// Holds what the reading steps share: the file's name for messages and the names of layouts that
// failed. Most steps report a fault by throwing Error, and the nearest catch decides how much is
// lost: one object in LayoutOf, one layout or one levels entry in Parse.
class Reader {
public:
    explicit Reader(std::string origin) : origin_(std::move(origin)) {}

    // For faults that leave the rest of the entry usable, such as an unknown field; Fail is for
    // those that cost something.
    void Warn(const std::string& where, const std::string& what) const {
        engine::Log::Warning("Level layout " + origin_ + ", " + where + ": " + what);
    }
    // The outcome ends the message and tells the reader of the log what was dropped because of the
    // fault.
    void Fail(const std::string& where, const std::string& what, const char* outcome) const {
        engine::Log::Error("Level layout " + origin_ + ", " + where + ": " + what + "; " + outcome);
    }

    // Accepts 3 as well as "$gap*0.5". The text form is resolved to parameter indices here, so
    // params must already hold all the layout's names, in their final order.
    LayoutExpression Expression(const json& v, const std::vector<std::string>& params,
                                const std::string& what) const {
        if (v.is_number()) return LayoutExpression(DataFields::AsNumber(v, what));
        if (v.is_string()) return LayoutExpression::Parse(v.get<std::string>(), params);
        throw Error(what + " must be a number or an expression");
    }

    // A missing field gives the fallback, but a field that is present and malformed throws, so a
    // typing error never quietly turns into the default. The three entries may mix numbers and
    // expressions, as in [0, 0, "$gap"].
    LevelLayoutFile::Vector VectorOf(const json& object, std::string_view key,
                                     const std::vector<std::string>& params,
                                     const LevelLayoutFile::Vector& fallback) const {
        const json* v = DataFields::Find(object, key);
        if (!v) return fallback;
        std::string what = "'" + std::string(key) + "'";
        if (!v->is_array() || v->size() != 3) throw Error(what + " must be a list of three numbers");
        return {Expression((*v)[0], params, what), Expression((*v)[1], params, what),
                Expression((*v)[2], params, what)};
    }

    /// Constant sizes must be positive now; expressions are checked per level.
    static void CheckSize(const LevelLayoutFile::Vector& v, const std::string& key) {
        // A constant has no terms, so it can be evaluated with no parameter values. The test is
        // written as !(x > 0) so that a NaN would be refused along with zero and negative lengths.
        for (const LayoutExpression* e : {&v.x, &v.y, &v.z})
            if (e->IsConstant() && !(e->Evaluate({}) > 0.0f))
                throw Error("'" + key + "' must be three lengths above 0");
    }

    // Reads a parameter in one of three forms: a number, {"cycle": [...]}, or a ramp with "start",
    // "step" and optional "min" and "max". The result is complete in itself and takes nothing from
    // a parameter it may replace.
    LevelLayoutFile::Param ParamOf(const json& v, const std::string& what) const {
        LevelLayoutFile::Param p;
        if (v.is_number()) {
            p.value = DataFields::AsNumber(v, what);
            return p;
        }
        if (!v.is_object()) throw Error(what + " must be a number, a cycle or a ramp");
        // The cycle key is looked for first, because an object without it is taken to be a ramp.
        // An empty cycle is refused, as Param::At would have no value to pick from it.
        if (const json* cycle = DataFields::Find(v, "cycle")) {
            if (!cycle->is_array() || cycle->empty()) throw Error(what + ": 'cycle' must be a list of numbers");
            p.type = LevelLayoutFile::Param::Type::Cycle;
            for (const json& c : *cycle) p.cycle.push_back(DataFields::AsNumber(c, what + " cycle"));
            // Mixing forms, such as a cycle with a "step", is an error, since the extra field
            // would have no effect.
            if (v.size() != 1) throw Error(what + ": a cycle takes nothing but 'cycle'");
            return p;
        }
        // Unlike an unknown field of an object, which only warns, one here throws. In a layout's
        // own parameters that costs the whole layout; in a levels entry it costs that entry.
        std::string unknown = DataFields::UnknownKey(v, {"start", "step", "min", "max"});
        if (!unknown.empty()) throw Error(what + ": unknown field '" + unknown + "'");
        p.type = LevelLayoutFile::Param::Type::Ramp;
        p.value = DataFields::Number(v, "start");
        p.step = DataFields::Number(v, "step");
        // Passing the member as its own fallback keeps the limit a new Param starts with when the
        // file does not set one.
        p.min = DataFields::Number(v, "min", p.min);
        p.max = DataFields::Number(v, "max", p.max);
        // Param::At hands both limits to std::clamp, whose behaviour is undefined when the lower
        // one is above the upper.
        if (p.min > p.max) throw Error(what + ": 'min' is above 'max'");
        return p;
    }

    // Reads one object of a layout. An unknown kind gives nullopt after a warning, while a bad
    // field throws and LayoutOf logs it; either way the layout goes on with its next object.
    std::optional<LevelLayoutFile::Object> ObjectOf(const json& o, const LevelLayoutFile::Layout& layout,
                                                    const std::string& where) const {
        using Kind = LevelLayoutFile::Kind;
        if (!o.is_object()) throw Error("not an object");
        std::string kindName = DataFields::Text(o, "kind");
        const KindInfo* info = nullptr;
        for (const KindInfo& k : kKinds)
            if (k.key == kindName) info = &k;
        if (!info) {
            Warn(where, "unknown kind '" + kindName + "'; skipped.");
            return std::nullopt;
        }
        // The flag member means something different per kind: "spawn" for a spawner, "road" for
        // walls and kerbs, and whether there is a collider for props.
        LevelLayoutFile::Object obj;
        obj.kind = info->kind;
        // Keeps the place in the file with the object, so that later messages can still name it,
        // for example "layout 'A', object 3 (wall)".
        obj.where = where + " (" + kindName + ")";
        const auto& params = layout.paramNames;
        obj.position = VectorOf(o, "position", params, obj.position);
        obj.rotation = VectorOf(o, "rotation", params, obj.rotation);

        // Filled by the case of the kind and compared with the object's real fields after the
        // switch. A field newly read in a case must be added to that case's list, or files using
        // it are warned that it is ignored.
        std::vector<std::string_view> known;
        switch (obj.kind) {
            case Kind::Spawner:
                known = {"kind", "about", "position", "rotation", "spawn"};
                obj.name = "VehicleSpawner";
                obj.flag = DataFields::Flag(o, "spawn", true);
                break;
            case Kind::Wall:
            case Kind::Kerb: {
                // Walls and kerbs are read alike and differ in their defaults: a kerb counts as
                // road and uses the "Kerb" material, a wall does not count as road and uses
                // "Concrete".
                bool kerb = obj.kind == Kind::Kerb;
                known = {"kind", "about", "name", "position", "rotation", "size", "road", "mesh", "material"};
                obj.name = DataFields::Text(o, "name", kerb ? "Kerb" : "Wall");
                if (!DataFields::Find(o, "size")) throw Error("'size' is missing");
                obj.size = VectorOf(o, "size", params, obj.size);
                CheckSize(obj.size, "size");
                obj.flag = DataFields::Flag(o, "road", kerb);
                obj.mesh = DataFields::Text(o, "mesh", kerb ? "Kerb" : "Wall");
                obj.material = DataFields::Text(o, "material", kerb ? "Kerb" : "Concrete");
                break;
            }
            case Kind::ParkingSpot:
                known = {"kind", "about", "position", "rotation", "size"};
                obj.name = "ParkingSpot";
                if (!DataFields::Find(o, "size")) throw Error("'size' is missing");
                obj.size = VectorOf(o, "size", params, obj.size);
                CheckSize(obj.size, "size");
                break;
            case Kind::Prop:
                known = {"kind", "about", "name", "position", "rotation", "mesh", "material", "scale", "collider"};
                obj.mesh = DataFields::Text(o, "mesh");
                if (obj.mesh.empty()) throw Error("'mesh' is empty");
                obj.name = DataFields::Text(o, "name", obj.mesh);
                obj.material = DataFields::Text(o, "material", "Prop");
                obj.scale = VectorOf(o, "scale", params, obj.scale);
                CheckSize(obj.scale, "scale");
                // A prop's collider is optional, and its mere presence sets the flag. The movable
                // prop below insists on one.
                obj.flag = DataFields::Find(o, "collider") != nullptr;
                obj.collider = VectorOf(o, "collider", params, obj.collider);
                CheckSize(obj.collider, "collider");
                break;
            case Kind::MovableProp:
                known = {"kind", "about", "name", "position", "rotation", "mesh", "material", "scale", "collider", "mass"};
                obj.mesh = DataFields::Text(o, "mesh");
                if (obj.mesh.empty()) throw Error("'mesh' is empty");
                obj.name = DataFields::Text(o, "name", obj.mesh);
                obj.material = DataFields::Text(o, "material", "Prop");
                obj.scale = VectorOf(o, "scale", params, obj.scale);
                CheckSize(obj.scale, "scale");
                // Nothing to push without a collider.
                if (!DataFields::Find(o, "collider")) throw Error("'collider' is missing");
                obj.flag = true;
                obj.collider = VectorOf(o, "collider", params, obj.collider);
                CheckSize(obj.collider, "collider");
                obj.mass = DataFields::Find(o, "mass") ? DataFields::Positive(o, "mass") : kDefaultPropMass;
                break;
            case Kind::FailZone:
                known = {"kind", "about", "name", "position", "rotation", "size", "mesh", "material"};
                obj.name = DataFields::Text(o, "name", "FailZone");
                if (!DataFields::Find(o, "size")) throw Error("'size' is missing");
                obj.size = VectorOf(o, "size", params, obj.size);
                CheckSize(obj.size, "size");
                obj.mesh = DataFields::Text(o, "mesh", "");
                obj.material = DataFields::Text(o, "material", "Hazard");
                break;
            case Kind::Checkpoint:
                known = {"kind", "about", "name", "position", "rotation", "size"};
                obj.name = DataFields::Text(o, "name", "Checkpoint");
                if (!DataFields::Find(o, "size")) throw Error("'size' is missing");
                obj.size = VectorOf(o, "size", params, obj.size);
                CheckSize(obj.size, "size");
                break;
            case Kind::Trailer:
                known = {"kind", "about", "name", "position", "rotation"};
                obj.name = DataFields::Text(o, "name", "Trailer");
                break;
            case Kind::Vehicle:
                known = {"kind", "about", "position", "rotation", "vehicle"};
                // The name of this kind is the vehicle to place, taken from "vehicle"; a "name"
                // field is not among its known fields.
                obj.name = DataFields::Text(o, "vehicle");
                if (obj.name.empty()) throw Error("'vehicle' is empty");
                break;
            case Kind::TrafficLight:
            case Kind::Gate:
            case Kind::Roadblock:
            case Kind::Beacon:
            case Kind::RoofLight:
            case Kind::SplineRider:
            case Kind::SplineDecoration:
                // These kinds keep their settings in the object's ambient part. AmbientOf also
                // sets the name and the known fields, which the checks after the switch rely on.
                AmbientOf(o, params, obj, known);
                break;
        }
        // The defaults are not empty, so this catches a file that spells out an empty name.
        if (obj.name.empty()) throw Error("'name' is empty");
        std::string unknown = DataFields::UnknownKey(o, known);
        if (!unknown.empty()) Warn(obj.where, "unknown field '" + unknown + "' ignored.");
        return obj;
    }

    /// Seconds that may not be below 0.
    static float Seconds(const json& o, std::string_view key, float fallback) {
        float v = DataFields::Number(o, key, fallback);
        if (v < 0.0f) throw Error("'" + std::string(key) + "' must not be below 0");
        return v;
    }
    /// A number or [min, max], neither below 0.
    static void RangeOf(const json& o, std::string_view key, float& lo, float& hi) {
        const json* v = DataFields::Find(o, key);
        // An absent field leaves both ends as the caller had them, which is how the defaults
        // survive.
        if (!v) return;
        std::string what = "'" + std::string(key) + "'";
        // A single number means no spread: 4 gives 4 to 4, while [3, 6] gives 3 to 6.
        if (v->is_number()) {
            lo = hi = DataFields::AsNumber(*v, what);
        } else if (v->is_array() && v->size() == 2) {
            lo = DataFields::AsNumber((*v)[0], what);
            hi = DataFields::AsNumber((*v)[1], what);
        } else {
            throw Error(what + " must be a number or [min, max]");
        }
        // Checking the lower end against 0 and against the upper end is enough to keep the upper
        // end from being negative too.
        if (lo < 0.0f || lo > hi) throw Error(what + " must run from 0 or more up to max");
    }

    void AmbientOf(const json& o, const std::vector<std::string>& params, LevelLayoutFile::Object& obj,
                   std::vector<std::string_view>& known) const {
        using Kind = LevelLayoutFile::Kind;
        auto& a = obj.ambient;
        // Reads "size" for the kinds that have one. When it is not required and missing, the
        // fallback becomes the size.
        auto sized = [&](bool required, const LevelLayoutFile::Vector& fallback) {
            if (required && !DataFields::Find(o, "size")) throw Error("'size' is missing");
            obj.size = VectorOf(o, "size", params, fallback);
            CheckSize(obj.size, "size");
        };
        // Reads a path of at least two points, as a single one gives no line to follow.
        // Coordinates may be expressions, so a path can shift from level to level with the
        // parameters.
        auto points = [&] {
            const json* list = DataFields::Find(o, "points");
            if (!list || !list->is_array() || list->size() < 2) throw Error("'points' must list two points or more");
            for (size_t i = 0; i < list->size(); ++i) {
                // VectorOf reads a field by its key, so the bare list entry is wrapped in a small
                // object to reuse its checks; a bad entry is then reported as 'point'.
                json wrapper = {{"point", (*list)[i]}};
                a.points.push_back(VectorOf(wrapper, "point", params, {}));
            }
        };
        switch (obj.kind) {
            case Kind::TrafficLight:
                known = {"kind", "about", "name", "position", "rotation", "green", "yellow", "red", "zone"};
                obj.name = DataFields::Text(o, "name", "TrafficLight");
                a.green = DataFields::Integer(o, "green", 5);
                a.yellow = DataFields::Integer(o, "yellow", 2);
                a.red = DataFields::Integer(o, "red", 4);
                if (a.green < 0 || a.yellow < 0 || a.red < 0) throw Error("phase times must not be below 0");
                // The red-light zone is stored in the object's size, 6 by 2 by 1 unless the file
                // says otherwise.
                obj.size = VectorOf(o, "zone", params, {LayoutExpression(6), LayoutExpression(2), LayoutExpression(1)});
                CheckSize(obj.size, "zone");
                break;
            case Kind::Gate:
                known = {"kind", "about", "name", "position", "rotation", "id", "size", "selfOpening", "channel"};
                obj.name = DataFields::Text(o, "name", "Gate");
                a.id = DataFields::Text(o, "id");
                if (a.id.empty()) throw Error("'id' is empty");
                sized(true, obj.size);
                a.selfOpening = DataFields::Flag(o, "selfOpening", true);
                a.channel = DataFields::Text(o, "channel", "");
                break;
            case Kind::Roadblock:
                known = {"kind", "about", "name", "position", "rotation", "changeTime", "twoAtATime"};
                obj.name = DataFields::Text(o, "name", "Roadblock");
                a.interval = Seconds(o, "changeTime", 0.5f);
                a.twoAtATime = DataFields::Flag(o, "twoAtATime", false);
                break;
            case Kind::Beacon:
                known = {"kind", "about", "name", "position", "rotation", "flashSpeed"};
                obj.name = DataFields::Text(o, "name", "Beacon");
                a.interval = Seconds(o, "flashSpeed", 0.5f);
                break;
            case Kind::RoofLight:
                known = {"kind", "about", "name", "position", "rotation", "size", "flickerTime"};
                obj.name = DataFields::Text(o, "name", "ServiceVan");
                sized(false, {LayoutExpression(2.0f), LayoutExpression(2.2f), LayoutExpression(5.0f)});
                a.interval = Seconds(o, "flickerTime", 0.3f);
                break;
            case Kind::SplineRider:
                known = {"kind", "about", "name", "points", "duration", "rideTime", "pauseTime", "start"};
                obj.name = DataFields::Text(o, "name", "Rider");
                points();
                a.duration = Seconds(o, "duration", 40.0f);
                RangeOf(o, "rideTime", a.rideMin, a.rideMax);
                RangeOf(o, "pauseTime", a.pauseMin, a.pauseMax);
                a.start = DataFields::Number(o, "start", 0.0f);
                break;
            case Kind::SplineDecoration: {
                known = {"kind", "about", "name", "points", "items", "method", "spacing", "seed", "side"};
                obj.name = DataFields::Text(o, "name", "Decoration");
                points();
                const json* items = DataFields::Find(o, "items");
                if (!items || !items->is_array()) throw Error("'items' must be a list of decoration names");
                for (const json& item : *items) {
                    if (!item.is_string()) throw Error("'items' must be a list of decoration names");
                    a.items.push_back(item.get<std::string>());
                }
                std::string method = DataFields::Text(o, "method", "spacing");
                // The method is kept as a plain number: 0 for count, 1 for spacing, 2 for linear.
                // Whatever reads it must use the same numbering.
                if (method == "count") a.method = 0;
                else if (method == "spacing") a.method = 1;
                else if (method == "linear") a.method = 2;
                else throw Error("'method' must be count, spacing or linear, not '" + method + "'");
                RangeOf(o, "spacing", a.spacingMin, a.spacingMax);
                a.seed = DataFields::Integer(o, "seed", 0);
                a.side = DataFields::Number(o, "side", 0.0f);
                break;
            }
            default:
                break;
        }
    }

    // Throws when the layout as a whole is unusable, which includes any bad parameter, because its
    // objects' expressions may depend on it. Bad objects are caught inside and cost only
    // themselves.
    std::shared_ptr<LevelLayoutFile::Layout> LayoutOf(const std::string& name, const json& l) const {
        std::string where = "layout '" + name + "'";
        auto layout = std::make_shared<LevelLayoutFile::Layout>();
        layout->name = name;
        if (!l.is_object()) throw Error("not an object");
        std::string unknown = DataFields::UnknownKey(l, {"about", "params", "objects"});
        if (!unknown.empty()) Warn(where, "unknown field '" + unknown + "' ignored.");
        if (const json* params = DataFields::Find(l, "params")) {
            if (!params->is_object()) throw Error("'params' must be an object");
            // Parameters are read before the objects because expressions are resolved against
            // these names. The two vectors grow together, so index i means the same parameter in
            // both, and the indices stored in the expressions depend on that order.
            for (auto it = params->begin(); it != params->end(); ++it) {
                layout->paramNames.push_back(it.key());
                layout->params.push_back(ParamOf(it.value(), "parameter '" + it.key() + "'"));
            }
        }
        const json* objects = DataFields::Find(l, "objects");
        if (!objects || !objects->is_array()) throw Error("'objects' must be a list");
        for (size_t i = 0; i < objects->size(); ++i) {
            std::string at = where + ", object " + std::to_string(i);
            try {
                if (auto obj = ObjectOf((*objects)[i], *layout, at)) layout->objects.push_back(std::move(*obj));
            } catch (const Error& e) {
                Fail(at, e.what(), "the object is left out.");
            }
        }
        return layout;
    }

    /// The levels of one range entry, or nothing (logged) when the entry is bad.
    std::vector<LevelLayoutFile::Level> RangeOf(const json& r, const LevelLayoutFile& file,
                                                const std::string& where) const {
        // Every fault in this method leaves as an Error before any level is handed back, so an
        // entry gives all its levels or none. Parse logs the message.
        if (!r.is_object()) throw Error("not an object");
        std::string unknown = DataFields::UnknownKey(r, {"about", "level", "from", "to", "layout", "mirror", "params"});
        if (!unknown.empty()) Warn(where, "unknown field '" + unknown + "' ignored.");
        int from = 0, to = 0;
        // A "level" entry is a range of one; "from" and "to" are not read then.
        if (DataFields::Find(r, "level")) {
            from = to = DataFields::Integer(r, "level");
        } else {
            from = DataFields::Integer(r, "from");
            to = DataFields::Integer(r, "to");
        }
        if (from < 1 || to < from || to > kMaxLevel)
            throw Error("levels must run from 1 up to " + std::to_string(kMaxLevel) + ", in order");
        std::string layoutName = DataFields::Text(r, "layout");
        auto found = file.FindLayout(layoutName);
        // Tells a layout that exists but failed to read from a name that was never there, so the
        // log points to the earlier error and not to a spelling mistake.
        if (!found && broken_.count(layoutName))
            throw Error("layout '" + layoutName + "' could not be read (see above)");
        if (!found) throw Error("there is no layout '" + layoutName + "'");
        std::string mirror = DataFields::Text(r, "mirror", "none");
        LevelLayoutFile::Mirror m;
        if (mirror == "none") m = LevelLayoutFile::Mirror::None;
        else if (mirror == "alternate") m = LevelLayoutFile::Mirror::Alternate;
        else if (mirror == "always") m = LevelLayoutFile::Mirror::Always;
        else throw Error("'mirror' must be none, alternate or always, not '" + mirror + "'");

        // Works on a copy, so that an entry's overrides do not reach other entries using the same
        // layout.
        std::vector<LevelLayoutFile::Param> params = found->params;
        if (const json* overrides = DataFields::Find(r, "params")) {
            if (!overrides->is_object()) throw Error("'params' must be an object");
            for (auto it = overrides->begin(); it != overrides->end(); ++it) {
                auto& names = found->paramNames;
                auto pos = std::find(names.begin(), names.end(), it.key());
                if (pos == names.end())
                    throw Error("layout '" + layoutName + "' has no parameter '" + it.key() + "'");
                // The override replaces the whole rule. If the layout has a ramp with a "max" of 8
                // and the entry gives only "start" and "step", that limit of 8 no longer applies.
                params[static_cast<size_t>(pos - names.begin())] =
                    ParamOf(it.value(), "parameter '" + it.key() + "'");
            }
        }
        std::vector<LevelLayoutFile::Level> out;
        for (int n = from; n <= to; ++n) {
            LevelLayoutFile::Level level;
            level.number = n;
            // Counts from 0 within the entry and drives cycles, ramps and alternate mirroring. In
            // an entry from 11 to 20, level 13 is variation 2.
            level.variation = n - from;
            level.layout = found;
            level.params = params;
            level.mirror = m;
            out.push_back(std::move(level));
        }
        return out;
    }

    /// A level without a start or a parking spot loads but can never be won: say so once for
    /// the levels of one entry.
    void CheckWinnable(const std::vector<LevelLayoutFile::Level>& range) const {
        if (range.empty()) return;
        using Kind = LevelLayoutFile::Kind;
        // All levels of an entry share one layout, so looking at the first is enough. Objects that
        // were left out for errors are not in it and count as missing.
        const LevelLayoutFile::Layout& layout = *range.front().layout;
        auto has = [&](std::initializer_list<Kind> kinds) {
            return std::any_of(layout.objects.begin(), layout.objects.end(), [&](const auto& o) {
                return std::find(kinds.begin(), kinds.end(), o.kind) != kinds.end();
            });
        };
        const bool start = has({Kind::Spawner, Kind::Vehicle});
        const bool spot = has({Kind::ParkingSpot});
        // Otherwise this only logs; Parse keeps the levels all the same.
        if (start && spot) return;
        const int from = range.front().number, to = range.back().number;
        std::string levels = from == to ? "level " + std::to_string(from)
                                        : "levels " + std::to_string(from) + " to " + std::to_string(to);
        std::string missing = !start && !spot ? "no start (a spawner or a vehicle) and no parking spot"
                              : !start        ? "no start (a spawner or a vehicle)"
                                              : "no parking spot";
        engine::Log::Error("Level layout " + origin_ + ", " + levels + ": layout '" + layout.name +
                           "' has " + missing + "; " + (from == to ? "it" : "they") +
                           " can never be won.");
    }

    /// A layout that failed as a whole, so that its levels' errors say so.
    void MarkBroken(const std::string& layout) { broken_.insert(layout); }

private:
    std::string origin_;
    // Filled by Parse while it reads the layouts and looked up by RangeOf afterwards.
    std::set<std::string, std::less<>> broken_;
};

}  // namespace

// The value for variation i, counted from 0. With a cycle of 2, 3, 5, variation 4 takes index 4 %
// 3 = 1 and gives 3. With a start of 2, a step of 0.5 and a max of 4, variation 3 gives 3.5, and
// variation 6 would reach 5 but is held at 4.
float LevelLayoutFile::Param::At(int i) const {
    switch (type) {
        case Type::Constant: return value;
        case Type::Cycle: return cycle.empty() ? 0.0f : cycle[static_cast<size_t>(i) % cycle.size()];
        case Type::Ramp: return std::clamp(value + step * static_cast<float>(i), min, max);
    }
    return value;
}

// Alternate goes by the place in the entry, not by the level number: an entry starting at level 11
// leaves 11 as drawn and mirrors 12, and so does one starting at 12 with 12 and 13.
bool LevelLayoutFile::Level::Mirrored() const {
    return mirror == Mirror::Always || (mirror == Mirror::Alternate && variation % 2 == 1);
}

// The values come out in the order of the layout's parameter names, which is the order
// LayoutExpression::Evaluate expects.
std::vector<float> LevelLayoutFile::Level::ParamValues() const {
    std::vector<float> values;
    values.reserve(params.size());
    for (const Param& p : params) values.push_back(p.At(variation));
    return values;
}

// Returns null when the text is not a JSON object or when the mode, "layouts" or "levels" is
// unusable. A file whose single entries all failed is still returned, with no levels in it.
std::shared_ptr<const LevelLayoutFile> LevelLayoutFile::Parse(std::string_view text, std::string origin) {
    Reader reader(origin);
    // With exceptions switched off, a syntax error gives a discarded value, tested next, instead
    // of throwing past this function.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("Level layout " + origin + " is not a JSON object; no levels from it.");
        return nullptr;
    }
    auto file = std::make_shared<LevelLayoutFile>();
    // The reader took its own copy above, so the name can be moved from here on.
    file->origin_ = std::move(origin);
    try {
        file->mode_ = DataFields::Integer(doc, "mode");
        if (file->mode_ < 1 || file->mode_ > 6) throw Error("'mode' must be 1 to 6");
    } catch (const Error& e) {
        reader.Fail("file", e.what(), "no levels from it.");
        return nullptr;
    }
    std::string unknown = DataFields::UnknownKey(doc, {"about", "mode", "layouts", "levels"});
    if (!unknown.empty()) reader.Warn("file", "unknown field '" + unknown + "' ignored.");

    const json* layouts = DataFields::Find(doc, "layouts");
    if (!layouts || !layouts->is_object()) {
        reader.Fail("file", "'layouts' must be an object", "no levels from it.");
        return nullptr;
    }
    // All layouts are read before any levels entry, since RangeOf looks them up in the file being
    // filled; the order of the two sections in the JSON does not matter.
    for (auto it = layouts->begin(); it != layouts->end(); ++it) {
        try {
            file->layouts_[it.key()] = reader.LayoutOf(it.key(), it.value());
        } catch (const Error& e) {
            reader.Fail("layout '" + it.key() + "'", e.what(), "its levels are left out.");
            reader.MarkBroken(it.key());
        }
    }
    const json* levels = DataFields::Find(doc, "levels");
    if (!levels || !levels->is_array()) {
        reader.Fail("file", "'levels' must be a list", "no levels from it.");
        return nullptr;
    }
    for (size_t i = 0; i < levels->size(); ++i) {
        std::string where = "levels entry " + std::to_string(i);
        try {
            std::vector<Level> range = reader.RangeOf((*levels)[i], *file, where);
            // Has to come before the loop below, which moves the levels out and leaves their
            // layout pointers empty.
            reader.CheckWinnable(range);
            for (Level& level : range) {
                // The number is copied first because the level is moved from in the next statement
                // and the message still needs it.
                int n = level.number;
                // Emplace does not overwrite, so when two entries claim a level the earlier one in
                // the list wins, and the other levels of the later entry are still added.
                if (!file->levels_.emplace(n, std::move(level)).second)
                    reader.Fail(where, "level " + std::to_string(n) + " is defined twice", "the first one stays.");
            }
        } catch (const Error& e) {
            reader.Fail(where, e.what(), "its levels are left out.");
        }
    }
    return file;
}

// Returns null, after logging, when the file can't be read or is refused by the bounded read, for
// instance for exceeding MAX_FILE_BYTES. Parse gets just the file name, which is what its messages
// show.
std::shared_ptr<const LevelLayoutFile> LevelLayoutFile::Load(const std::filesystem::path& file) {
    engine::ReadRefusal refusal;
    const std::optional<std::string> text = engine::ReadFileBounded(file, MAX_FILE_BYTES, &refusal);
    if (!text) {
        // A plain read failure adds nothing to the message; other refusals append their reason.
        const std::string why = refusal.kind == engine::ReadRefusal::Kind::CantRead ? "" : ": it " + refusal.reason;
        engine::Log::Error("Can't read the level layout " + file.string() + why + ".");
        return nullptr;
    }
    return Parse(*text, file.filename().string());
}

std::vector<int> LevelLayoutFile::LevelNumbers() const {
    std::vector<int> out;
    for (const auto& [n, level] : levels_) out.push_back(n);
    return out;
}

// Null when the file has no such level. The pointer leads into this object, so the caller must
// keep the file alive while using it.
const LevelLayoutFile::Level* LevelLayoutFile::FindLevel(int number) const {
    auto it = levels_.find(number);
    return it == levels_.end() ? nullptr : &it->second;
}

// Null for a name that is not in the file and for a layout that failed to read. The result shares
// ownership, so a layout stays alive as long as a level still holds it.
std::shared_ptr<const LevelLayoutFile::Layout> LevelLayoutFile::FindLayout(std::string_view name) const {
    auto it = layouts_.find(name);
    return it == layouts_.end() ? nullptr : it->second;
}

}  // namespace velbrook::content
