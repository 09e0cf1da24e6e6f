/*
 * Reads typed fields out of JSON objects and throws Error, naming the key, when a value is
 * missing, of the wrong type or out of range. Lookups go through Find; Required turns its null
 * into an error. A fallback stands in only for a missing key: a key that is present with a bad
 * value still throws.
 */
#include "content/common/DataFields.h"

#include <algorithm>
#include <cmath>

namespace velbrook::content {

namespace {

std::string Quoted(std::string_view key) { return "'" + std::string(key) + "'"; }

// The reference points into `object`, so it must not outlive it.
const nlohmann::json& Required(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* v = DataFields::Find(object, key);
    if (!v) throw DataFields::Error(Quoted(key) + " is missing");
    return *v;
}

}  // namespace

// Anything that is not an object counts as having no keys. A key whose value is JSON null is
// found, so it fails the caller's type check instead of taking the fallback.
const nlohmann::json* DataFields::Find(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

float DataFields::AsNumber(const nlohmann::json& value, std::string_view what) {
    if (!value.is_number()) throw Error(std::string(what) + " must be a number");
    double d = value.get<double>();
    // Checked as a double, before narrowing to float: 2e9 is refused, 1e9 itself passes.
    if (!std::isfinite(d) || std::fabs(d) > 1e9) throw Error(std::string(what) + " is out of range");
    return static_cast<float>(d);
}

float DataFields::Number(const nlohmann::json& object, std::string_view key) {
    return AsNumber(Required(object, key), Quoted(key));
}

float DataFields::Number(const nlohmann::json& object, std::string_view key, float fallback) {
    const nlohmann::json* v = Find(object, key);
    return v ? AsNumber(*v, Quoted(key)) : fallback;
}

float DataFields::Positive(const nlohmann::json& object, std::string_view key) {
    float v = Number(object, key);
    // Tests the float, so a tiny value such as 1e-50, which narrows to 0, is refused too.
    if (!(v > 0.0f)) throw Error(Quoted(key) + " must be above 0");
    return v;
}

int DataFields::Integer(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json& v = Required(object, key);
    // A number written with a decimal point, such as 3.0, is not an integer to the JSON library
    // and is refused.
    if (!v.is_number_integer()) throw Error(Quoted(key) + " must be a whole number");
    auto i = v.get<long long>();
    // The limit is applied to the long long, so 3000000000 throws instead of being cut down by the
    // cast to int.
    if (i < -1000000 || i > 1000000) throw Error(Quoted(key) + " is out of range");
    return static_cast<int>(i);
}

int DataFields::Integer(const nlohmann::json& object, std::string_view key, int fallback) {
    // The fallback is returned as given, without the range check.
    return Find(object, key) ? Integer(object, key) : fallback;
}

bool DataFields::Flag(const nlohmann::json& object, std::string_view key, bool fallback) {
    const nlohmann::json* v = Find(object, key);
    if (!v) return fallback;
    // Numbers are not taken as flags: 0 and 1 throw.
    if (!v->is_boolean()) throw Error(Quoted(key) + " must be true or false");
    return v->get<bool>();
}

std::string DataFields::Text(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json& v = Required(object, key);
    if (!v.is_string()) throw Error(Quoted(key) + " must be a text");
    return v.get<std::string>();
}

std::string DataFields::Text(const nlohmann::json& object, std::string_view key,
                             std::string_view fallback) {
    return Find(object, key) ? Text(object, key) : std::string(fallback);
}

engine::Vector3 DataFields::Vector(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json& v = Required(object, key);
    if (!v.is_array() || v.size() != 3) throw Error(Quoted(key) + " must be three numbers");
    // The elements are read in x, y, z order, and a bad one is reported under the key of the whole
    // array.
    return {AsNumber(v[0], Quoted(key)), AsNumber(v[1], Quoted(key)), AsNumber(v[2], Quoted(key))};
}

// Returns the first key of `object` that is not in `known`, so a misspelt optional field can be
// reported instead of quietly taking its fallback. Only this level is looked at, not nested
// objects.
std::string DataFields::UnknownKey(const nlohmann::json& object,
                                   const std::vector<std::string_view>& known) {
    if (!object.is_object()) return {};
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end()) return it.key();
    return {};
}

}  // namespace velbrook::content
