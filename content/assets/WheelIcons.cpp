/*
 * Names the icon and mesh of each wheel set, and on the first call to Asset builds the table of
 * icon sprites for the garage's vehicles.
 */
#include "content/assets/WheelIcons.h"

#include "content/templates/VehicleCatalog.h"
#include "game/WheelsSpritesData.h"

namespace velbrook::content {

// For a model "Van" and set 3 this gives "WheelIcon_Van_3", and MeshName gives "Van_Wheels_3".
std::string WheelIcons::IconName(const std::string& model, int set) {
    return "WheelIcon_" + model + "_" + std::to_string(set);
}

std::string WheelIcons::MeshName(const std::string& model, int set) {
    return model + "_Wheels_" + std::to_string(set);
}

const std::shared_ptr<WheelsSpritesData>& WheelIcons::Asset() {
    static const std::shared_ptr<WheelsSpritesData> asset = [] {
        auto data = std::make_shared<WheelsSpritesData>();
        // Indexed by vehicle number: a gap in the garage's numbers keeps an empty entry.
        for (const VehicleDef& v : VehicleCatalog::Garage()) {
            // Vehicles may come in any order: with 2 entries, id 4 grows the table to 5 and a
            // smaller id later leaves its size alone. Ids must not be negative. The reference
            // below is taken after the resize, which may move the entries.
            if (v.id >= static_cast<int>(data->_vehicles.size()))
                data->_vehicles.resize(static_cast<size_t>(v.id) + 1);
            WheelsSpritesData::VehicleReference& ref = data->_vehicles[static_cast<size_t>(v.id)];
            ref._vehicleName = v.model;
            for (int s = 0; s < SETS_PER_VEHICLE; ++s)
                ref._wheels.push_back(engine::Sprite::Create(IconName(v.model, s)));
        }
        return data;
    }();
    return asset;
}

}  // namespace velbrook::content
