#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "content/templates/VehicleDef.h"

namespace velbrook::content {

/// The garage's vehicle data, read from data/vehicles.json. A vehicle whose entry is bad is
/// logged as an error and left out (its template is then missing), the others still load.
class VehicleCatalog {
public:
    VehicleCatalog() = delete;

    static constexpr int VEHICLE_COUNT = 15;
    static constexpr int MAX_SENSOR_SETS = 3;

    /// Vehicles of a garage file's text, in file order; `origin` names it in log lines.
    static std::vector<VehicleDef> Parse(std::string_view text, std::string_view origin);
    /// Nothing, with one error naming the file, when it can't be read, isn't a regular file or
    /// holds more than MAX_FILE_BYTES.
    static std::vector<VehicleDef> Load(const std::filesystem::path& file);
    /// Far above the shipped garage (about 9 KB); a larger file is refused unread.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 256 * 1024;
    /// The game's garage, read once per process.
    static const std::vector<VehicleDef>& Garage();
    /// The garage's vehicle `id`, or nullptr.
    static const VehicleDef* Find(int id);
    /// The vehicles that truck and bus levels carry in their scene (data/level_vehicles.json,
    /// same format), read once per process.
    static const std::vector<VehicleDef>& LevelVehicles();
    /// The level vehicle of that model, or nullptr.
    static const VehicleDef* FindLevelVehicle(std::string_view model);
};

}  // namespace velbrook::content
