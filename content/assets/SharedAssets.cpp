/*
 * Creates a mesh or material the first time its name is asked for and returns that same object on
 * later calls. Meshes and materials live in separate maps, so one name can serve both. The maps
 * hold a reference of their own and nothing here removes entries, so an asset outlives the scenes
 * that used it.
 */
#include "content/assets/SharedAssets.h"

#include <map>

namespace velbrook::content {

namespace {

// std::less<> lets find() compare a string_view directly; a std::string is built only when a new
// entry is added.
template <class T>
using Library = std::map<std::string, std::shared_ptr<T>, std::less<>>;

// Filled and read on the main thread only.
template <class T>
Library<T>& LibraryOf() {
    // Each asset type T gets its own static map, created on first use.
    static Library<T> library;
    return library;
}

// Exact, case-sensitive match by linear search: "concrete" would not find "Concrete" and ends up
// white. The scan runs once per new material, not per lookup. Entries with a fourth number, such
// as Glass at 0.4, set their own alpha.
engine::Color BaseColorOf(std::string_view material) {
    struct Entry {
        std::string_view name;
        engine::Color color;
    };
    static constexpr Entry kColors[] = {
        {"Asphalt", {0.22f, 0.22f, 0.24f}},      {"Concrete", {0.62f, 0.62f, 0.60f}},
        {"Kerb", {0.78f, 0.78f, 0.76f}},         {"Grass", {0.30f, 0.52f, 0.22f}},
        {"ParkedCar", {0.45f, 0.48f, 0.55f}},    {"Cone", {0.95f, 0.42f, 0.08f}},
        {"Barrier", {0.90f, 0.80f, 0.10f}},      {"Hedge", {0.20f, 0.40f, 0.18f}},
        {"Glass", {0.15f, 0.20f, 0.25f, 0.4f}},  {"Tyre", {0.08f, 0.08f, 0.08f}},
        {"Trim", {0.10f, 0.10f, 0.11f}},         {"Plate", {0.95f, 0.95f, 0.92f}},
        {"Base_Locked", {0.35f, 0.35f, 0.38f}},  {"HeadLight", {1.0f, 0.97f, 0.85f}},
        {"BrakeLight", {0.85f, 0.05f, 0.05f}},   {"ReverseLight", {0.95f, 0.95f, 0.95f}},
        {"SensorMarker", {0.95f, 0.75f, 0.10f}}, {"SensorOff", {0.6f, 0.6f, 0.6f}},
        {"LoadingScreen", {0.05f, 0.06f, 0.08f}}, {"Barrel", {0.85f, 0.30f, 0.10f}},
        {"SpotYellow", {0.95f, 0.85f, 0.15f, 0.5f}}, {"SpotGreen", {0.20f, 0.85f, 0.30f, 0.5f}},
        {"Hazard", {0.95f, 0.80f, 0.05f}},       {"PedalMetal", {0.55f, 0.56f, 0.58f}},
        {"LampRed", {0.95f, 0.08f, 0.06f}},      {"LampYellow", {0.98f, 0.75f, 0.05f}},
        {"LampGreen", {0.10f, 0.90f, 0.30f}},    {"LampBlue", {0.10f, 0.35f, 0.98f}},
        {"Foliage", {0.18f, 0.42f, 0.16f}},      {"ServiceVan", {0.92f, 0.92f, 0.90f}},
    };
    for (const Entry& e : kColors)
        if (e.name == material) return e.color;
    return engine::Color::white();
}

}  // namespace

std::shared_ptr<engine::Mesh> SharedAssets::Mesh(std::string_view name) {
    auto& lib = LibraryOf<engine::Mesh>();
    auto it = lib.find(name);
    if (it == lib.end())
        it = lib.emplace(std::string(name), engine::Mesh::Create(std::string(name))).first;
    return it->second;
}

std::shared_ptr<engine::Material> SharedAssets::Material(std::string_view name) {
    auto& lib = LibraryOf<engine::Material>();
    auto it = lib.find(name);
    if (it == lib.end()) {
        auto material = engine::Material::Create(std::string(name));
        // The colour is set only at creation, so a later request for the same name does not undo a
        // change made to the shared material since.
        material->SetColor("_BaseColor", BaseColorOf(name));
        it = lib.emplace(std::string(name), std::move(material)).first;
    }
    return it->second;
}

}  // namespace velbrook::content
