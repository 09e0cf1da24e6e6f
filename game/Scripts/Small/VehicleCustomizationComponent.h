#pragma once

#include <memory>
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace velbrook {

class ColorsData;
class ParkingSensorBase;

/// The player's look of one vehicle object: paint and finish, wheels, number plate and parking
/// sensor set. When the object starts it reads the saved choices of `_vehicleID` and applies
/// them over the next frames; the garage previews choices through the setters and greys out
/// vehicles the player does not own with SetLockedVehicle.
class VehicleCustomizationComponent : public engine::Behaviour {
public:
    /// Renderers whose material has one of these names keep their look through every paint.
    static constexpr const char* LOCKED_MATERIAL_NAME = "Base_Locked";
    static constexpr const char* LOCKED_MATERIAL_INSTANCE_NAME = "Base_Locked (Instance)";
    static constexpr const char* PLATES_PATH_PREFIX = "Customization/Plates/Plates_";

    // Scene data; the five current choices are replaced by the saved ones at the start.
    /// Vehicle number whose saved choices this object shows.
    int _vehicleID = 0;
    std::shared_ptr<ColorsData> _colorsData;
    bool _customizeColor = false;
    /// Paint: palette index, clamped to the palette when painting.
    int _currentColorCustomization_0 = 0;
    /// Finish: 0 metallic, anything else matte.
    int _currentColorCustomization_1 = 0;
    std::vector<engine::Ref<engine::MeshFilter>> _meshToColor;
    std::vector<engine::Ref<engine::MeshFilter>> _meshToColor_1;
    std::shared_ptr<engine::Material> _lockedMaterial;
    /// Takes the paint of the player's current vehicle (its other choices stay its own).
    bool _thisIsTruckOrBus = false;
    bool _customizeWheels = false;
    /// Wheel set; one out of range falls back to 0.
    int _currentWheelsCustomization = 0;
    std::vector<engine::Ref<engine::MeshFilter>> _wheelMeshes;
    /// One wheel mesh per wheel-set number.
    std::vector<std::shared_ptr<engine::Mesh>> _wheelCustomizationMeshes;
    bool _customizePlates = false;
    int _currentPlatesCustomization = 0;
    std::vector<engine::Ref<engine::MeshFilter>> _platesMeshes;
    bool _customizeParkingSensors = false;
    /// The vehicle's sensor sets; option k shows entry k-1.
    std::vector<engine::Ref<ParkingSensorBase>> _parkingSensors;
    /// 0 no sensors, k the k-th set; above the number of sets none is shown.
    int _currentSensorsCustomization = 0;

    /// Each setter stores the choice even when its step is off (the garage reads it back).
    void SetColor_0(int _col);
    void SetColor_1(int _col);
    void SetWheels(int _col);
    /// Starts loading the plate template; it is applied when the load completes.
    void SetPlates(int _col);
    void SetSensors(int _col);
    /// Gives every active renderer of the vehicle the locked material, once and for good.
    void SetLockedVehicle();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    engine::Routine CustomizeVehicle();
    engine::Routine CustomizePlates();
    void CustomizeColor();
    void CustomizeWheels();
    void CustomizeParkingSensors();

    bool _vehicleMadeLocked = false;
    /// Reused by every paint, so painting allocates once.
    std::unique_ptr<engine::MaterialPropertyBlock> _mpb;
};

}  // namespace velbrook
