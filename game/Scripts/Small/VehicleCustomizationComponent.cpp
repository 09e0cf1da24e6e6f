/*
 * Applies a saved or previewed look to a vehicle object. Start copies the choices from the player
 * record into the fields, and a coroutine then runs the paint, wheel, plate and sensor steps on
 * successive frames. The setters write the same fields and rerun just their own step, so the steps
 * take their input from the fields and not from the record. Plates differ from the rest: their
 * mesh comes from a template loaded in the background. Nothing here writes a choice back to the
 * record.
 */
#include "game/Scripts/Small/VehicleCustomizationComponent.h"

#include <algorithm>
#include <string>

#include "game/ColorsData.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/ParkingSensorBase.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"

namespace velbrook {

namespace {

constexpr float METALLIC_SMOOTHNESS = 0.42f;
constexpr float METALLIC_METALLIC = 0.3f;
constexpr float MATTE_SMOOTHNESS = 0.0f;
constexpr float MATTE_METALLIC = 0.2f;

void SetOn(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

// The negative test comes before the cast, which would otherwise turn -1 into a huge unsigned
// index.
bool HasRecordFor(const PlayerDataManager& record, int vehicleID) {
    return vehicleID >= 0 && static_cast<std::size_t>(vehicleID) < record.vehicleCustomizations.size();
}

/// The shared mesh of a template's root. Templates are builders, so a throwaway copy is made
/// and destroyed again before anything else sees it.
std::shared_ptr<engine::Mesh> TemplateMesh(const engine::Prefab& prefab) {
    engine::GameObject* copy = engine::Instantiate(&prefab);
    if (!copy) return nullptr;
    std::shared_ptr<engine::Mesh> mesh;
    if (auto* filter = copy->GetComponent<engine::MeshFilter>()) mesh = filter->sharedMesh();
    // The shared pointer filled above keeps the mesh alive after the copy is gone.
    engine::DestroyImmediate(copy);
    return mesh;
}

}  // namespace

void VehicleCustomizationComponent::Start() {
    PlayerDataManager* record = Singleton<PlayerDataManager>::Instance();
    // A vehicle number the record has no entry for keeps the editor's choices.
    if (record && HasRecordFor(*record, _vehicleID)) {
        _currentColorCustomization_0 = record->GetVehicleColor(_vehicleID, 0);
        // Only the palette index is borrowed from the current vehicle; the finish read next still
        // belongs to _vehicleID. If the record has no entry for the current vehicle, the vehicle's
        // own paint stays.
        if (_thisIsTruckOrBus && HasRecordFor(*record, record->CurrentVehicle()))
            _currentColorCustomization_0 = record->GetVehicleColor(record->CurrentVehicle(), 0);
        _currentColorCustomization_1 = record->GetVehicleColor(_vehicleID, 1);
        _currentWheelsCustomization = record->GetVehicleWheels(_vehicleID);
        _currentPlatesCustomization = record->GetVehiclePlates(_vehicleID);
        _currentSensorsCustomization = record->GetVehicleSensors(_vehicleID);
    }
    // The steps read the fields when they run, so a setter called during these frames is kept and
    // not overwritten by the saved choice.
    StartCoroutine("CustomizeVehicle", CustomizeVehicle());
}

engine::Routine VehicleCustomizationComponent::CustomizeVehicle() {
    // Spread over frames so that a spawning vehicle settles first and no frame does it all.
    co_await engine::NextFrame();
    // Counted in frames after the start, paint comes on the 2nd, wheels on the 3rd, the plate load
    // on the 4th and sensors on the 5th. A step that is switched off still uses up its frame.
    co_await engine::NextFrame();
    if (_customizeColor) CustomizeColor();
    co_await engine::NextFrame();
    if (_customizeWheels) CustomizeWheels();
    co_await engine::NextFrame();
    if (_customizePlates) StartCoroutine("CustomizePlates", CustomizePlates());
    co_await engine::NextFrame();
    if (_customizeParkingSensors) CustomizeParkingSensors();
}

// Brings back the set that OnDisable put away. Choice 0 has nothing to show, so it is skipped.
void VehicleCustomizationComponent::OnEnable() {
    if (_customizeParkingSensors && _currentSensorsCustomization != 0) CustomizeParkingSensors();
}

// Leaves _currentSensorsCustomization alone, because OnEnable needs it to find the set again.
void VehicleCustomizationComponent::OnDisable() {
    for (const engine::Ref<ParkingSensorBase>& set : _parkingSensors)
        if (set) set->gameObject()->SetActive(false);
}

void VehicleCustomizationComponent::SetColor_0(int _col) {
    _currentColorCustomization_0 = _col;
    if (_customizeColor) CustomizeColor();
}

void VehicleCustomizationComponent::SetColor_1(int _col) {
    _currentColorCustomization_1 = _col;
    if (_customizeColor) CustomizeColor();
}

void VehicleCustomizationComponent::SetWheels(int _col) {
    _currentWheelsCustomization = _col;
    if (_customizeWheels) CustomizeWheels();
}

void VehicleCustomizationComponent::SetPlates(int _col) {
    _currentPlatesCustomization = _col;
    // A load already under way is left to finish; each applies its own template.
    if (_customizePlates) StartCoroutine("CustomizePlates", CustomizePlates());
}

void VehicleCustomizationComponent::SetSensors(int _col) {
    _currentSensorsCustomization = _col;
    if (_customizeParkingSensors) CustomizeParkingSensors();
}

void VehicleCustomizationComponent::SetLockedVehicle() {
    // Without a locked material the flag stays unset, so a later call can still do the work once
    // the material is there.
    if (!_lockedMaterial || _vehicleMadeLocked) return;
    _vehicleMadeLocked = true;
    // The search starts at the parent, so meshes beside this object are greyed out too; an object
    // without a parent searches only itself and its children.
    engine::Transform* parent = transform()->parent();
    engine::GameObject* root = parent ? parent->gameObject() : gameObject();
    for (engine::MeshRenderer* renderer : root->GetComponentsInChildren<engine::MeshRenderer>())
        renderer->SetMaterial(_lockedMaterial);
}

void VehicleCustomizationComponent::CustomizeColor() {
    if (_meshToColor.empty() || !_colorsData || _colorsData->_colors.empty()) return;
    if (!_mpb) _mpb = std::make_unique<engine::MaterialPropertyBlock>();

    const auto& palette = _colorsData->_colors;
    const int last = static_cast<int>(palette.size()) - 1;
    // With 8 colours, 12 paints as 7 and -1 as 0. The field itself keeps the number it was given,
    // unlike the wheel choice, which is corrected in place.
    const engine::Color color =
        palette[static_cast<std::size_t>(std::clamp(_currentColorCustomization_0, 0, last))];
    const bool metallic = _currentColorCustomization_1 == 0;

    // Per-renderer overrides: the shared materials stay untouched, so vehicles sharing a
    // material keep their own paint.
    for (const engine::Ref<engine::MeshFilter>& filter : _meshToColor) {
        if (!filter) continue;
        auto* renderer = filter->GetComponent<engine::MeshRenderer>();
        if (!renderer) continue;
        const std::shared_ptr<engine::Material> material = renderer->sharedMaterial();
        // This keeps a repaint from colouring a vehicle greyed out with a material of either name.
        if (!material || material->name() == LOCKED_MATERIAL_NAME ||
            material->name() == LOCKED_MATERIAL_INSTANCE_NAME)
            continue;
        // One block serves all the renderers, so it is loaded with this renderer's own overrides
        // first. Otherwise values from the previous renderer could carry over, and overrides not
        // set here would be lost on writing back.
        renderer->GetPropertyBlock(*_mpb);
        _mpb->SetColor("_BaseColor", color);
        _mpb->SetFloat("_Smoothness", metallic ? METALLIC_SMOOTHNESS : MATTE_SMOOTHNESS);
        _mpb->SetFloat("_Metallic", metallic ? METALLIC_METALLIC : MATTE_METALLIC);
        renderer->SetPropertyBlock(*_mpb);
    }
}

void VehicleCustomizationComponent::CustomizeWheels() {
    if (_wheelCustomizationMeshes.empty()) return;
    // The corrected number is stored, so reading the choice back gives the set really shown: with
    // 4 meshes, a choice of 4 becomes 0.
    if (_currentWheelsCustomization < 0 ||
        static_cast<std::size_t>(_currentWheelsCustomization) >= _wheelCustomizationMeshes.size())
        _currentWheelsCustomization = 0;
    const std::shared_ptr<engine::Mesh>& mesh =
        _wheelCustomizationMeshes[static_cast<std::size_t>(_currentWheelsCustomization)];
    // An empty entry leaves the present wheels on.
    if (!mesh) return;
    for (const engine::Ref<engine::MeshFilter>& wheel : _wheelMeshes)
        if (wheel) wheel->SetSharedMesh(mesh);
}

engine::Routine VehicleCustomizationComponent::CustomizePlates() {
    // Choice 3 loads Customization/Plates/Plates_3. The path is fixed here, before the wait, so a
    // later choice does not redirect this load.
    auto request = engine::Resources::LoadAsync(PLATES_PATH_PREFIX +
                                                std::to_string(_currentPlatesCustomization));
    co_await request;
    engine::Log::Warning("Customizing plates async + " +
                         std::to_string(_currentPlatesCustomization));
    const engine::Prefab* plate = request->asset();
    // A template that is missing or has no mesh leaves the present plates on.
    if (!plate) co_return;
    std::shared_ptr<engine::Mesh> mesh = TemplateMesh(*plate);
    if (!mesh) co_return;
    for (const engine::Ref<engine::MeshFilter>& filter : _platesMeshes)
        if (filter) filter->SetSharedMesh(mesh);
}

void VehicleCustomizationComponent::CustomizeParkingSensors() {
    // Everything is put away first, whatever the new choice is, so going from set 2 to set 1
    // cannot leave both showing.
    for (const engine::Ref<ParkingSensorBase>& set : _parkingSensors) {
        if (!set) continue;
        set->gameObject()->SetActive(false);
        SetOn(set->_frontSensorVisual, false);
        SetOn(set->_rearSensorVisual, false);
    }

    const int option = std::max(0, _currentSensorsCustomization);
    const int sets = static_cast<int>(_parkingSensors.size());
    if (option > sets) return;  // a choice this vehicle has no set for: none shown

    auto* vehicle = GetComponent<engine::VehicleController>();
    if (option == 0) {
        // The set the vehicle steers with need not be in _parkingSensors, so the loop above may
        // have missed it.
        if (vehicle)
            if (engine::Behaviour* live = vehicle->steering.parkingSensorBase.get())
                live->gameObject()->SetActive(false);
        return;
    }
    // Option 2 takes entry 1. The checks above leave 1 to the number of sets, so the index stays
    // within the list.
    ParkingSensorBase* chosen = _parkingSensors[static_cast<std::size_t>(option - 1)].get();
    if (!chosen) return;
    if (vehicle) vehicle->steering.parkingSensorBase = chosen;
    chosen->gameObject()->SetActive(true);
    // The refresh comes last, once the set is active, since the loop above has hidden its visuals.
    chosen->RefreshVisuals();
}

}  // namespace velbrook
