// Mirrors, the orbit camera's distance and the trailer hitch button.
#include "game/Scripts/LevelManager.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/GearChangeButton.h"
#include "game/Scripts/Small/ParkingSensorBase.h"
#include "game/Scripts/Small/SFXPlayer.h"
#include "game/Scripts/UIManager.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/vehicle/OrbitCameraRig.h"
#include "platform/vehicle/TrailerHitch.h"
#include "platform/vehicle/VehicleController.h"

namespace velbrook {

namespace {

// Keeps the mirrors, the orbit camera's distance and the hitch button in step with the vehicle.
// MirrorStep works from two permission flags that the toggle buttons set, so a press shows on
// screen only at the next step. LateUpdate finds the camera rig, keeps it, and from then on writes
// the sum of two corrections into it. Tween callbacks supply the towing correction after
// TrailerAttach, which acts only while the hitch reports a trailer in range.
constexpr size_t REVERSE_BUTTON = 1;
constexpr float TOWING_CORRECTION = 2.0f;
constexpr float TOWING_TWEEN_TIME = 1.0f;
/// The survival clock moves down out of the rear mirror's way.
const engine::Vector3 SURVIVAL_CLOCK_UNDER_MIRROR{0.0f, -150.0f, 0.0f};
const engine::Vector3 SURVIVAL_CLOCK_HOME{0.0f, 0.0f, 0.0f};

bool IsShown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
}
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

bool TrailerInRange(const engine::TrailerHitch* hitch) {
    return hitch && hitch->trailerInRange;
}

}  // namespace

void UIManager::MirrorStep() {
    engine::VehicleController* vehicle = _currentVehicleController.get();
    if (!vehicle) return;
    // Moves the clock only while it is shown; a hidden clock keeps its last position.
    auto placeSurvivalClock = [this](bool underMirror) {
        if (IsShown(_survivalTimerBase) && _survivalMovableTimerBase)
            _survivalMovableTimerBase->SetLocalPosition(underMirror ? SURVIVAL_CLOCK_UNDER_MIRROR
                                                                    : SURVIVAL_CLOCK_HOME);
    };

    // Inside the vehicle the permissions alone decide. The rear mirror is written only when its
    // state differs, so the clock moves just on that change.
    if (vehicle->cameraInsideVehicle) {
        if (!IsShown(_mirrorsContainer)) SetShown(_mirrorsContainer, true);
        if (_canShowRearMirror && !IsShown(_rearViewMirror)) {
            SetShown(_rearViewMirror, true);
            placeSurvivalClock(true);
        } else if (!_canShowRearMirror && IsShown(_rearViewMirror)) {
            SetShown(_rearViewMirror, false);
            placeSurvivalClock(false);
        }
        if (_canShowSideMirrors != IsShown(_sideViewMirrors))
            SetShown(_sideViewMirrors, _canShowSideMirrors);
        return;
    }

    // Outside the vehicle this method never raises the container: mirrors that are down stay down,
    // and mirrors that are up stay up only while reverse is selected.
    if (!IsShown(_mirrorsContainer)) return;
    // Without an R button nothing reads as reverse.
    const bool reverseSelected = _gearChangeButtons.size() > REVERSE_BUTTON &&
                                 _gearChangeButtons[REVERSE_BUTTON] &&
                                 _gearChangeButtons[REVERSE_BUTTON]->_selected;
    if (!reverseSelected) {
        SetShown(_mirrorsContainer, false);
        SetShown(_rearViewMirror, false);
        SetShown(_sideViewMirrors, false);
        placeSurvivalClock(false);
        return;
    }
    SetShown(_rearViewMirror, _canShowRearMirror);
    // Reads the mirror back instead of the permission, so the clock goes home when there is no
    // mirror object to make room for.
    placeSurvivalClock(IsShown(_rearViewMirror));
    SetShown(_sideViewMirrors, _canShowSideMirrors);
}

void UIManager::ToggleRearMirror() {
    if (_sfxPlayer) _sfxPlayer->PlayClick();
    // The new permission is the opposite of what is on screen, not of the old flag. A mirror
    // hidden by a gear change therefore becomes permitted on the next press.
    _canShowRearMirror = !IsShown(_rearViewMirror);
    if (_pdM) _pdM->_canShowRearMirror = _canShowRearMirror;
}

void UIManager::ToggleSideMirrors() {
    if (_sfxPlayer) _sfxPlayer->PlayClick();
    _canShowSideMirrors = !IsShown(_sideViewMirrors);
    if (_pdM) _pdM->_canShowSideMirrors = _canShowSideMirrors;
}

void UIManager::LateUpdate() {
    if (_levelFinished) return;
    engine::OrbitCameraRig* rig = _cmd.get();
    if (rig && rig->gameObject()->activeInHierarchy()) {
        // Two separate terms let a reversing move and a towing move overlap without overwriting
        // each other. With towing complete at 2.0 and reversing at 0.5 the rig gets 2.5.
        rig->distanceCorrection = _reverseCameraCorrectionCurrent + _trailerCorrectionCurrent;
        return;
    }
    engine::Camera* mainCamera = engine::Camera::main();
    if (!mainCamera || !_levelManager || !_pdM) return;
    rig = mainCamera->GetComponent<engine::OrbitCameraRig>();
    if (!rig) return;
    // Once this rig is active, later frames take the early return above. The saved zoom is
    // therefore applied at pickup and does not overwrite the distance in each frame.
    _cmd = rig;
    float saved = 0.0f;
    switch (_levelManager->_levelType) {
        case LevelManager::LevelType::Normal:
            saved = _pdM->CurrentUserCameraZoom();
            break;
        case LevelManager::LevelType::Trailer:
            saved = _pdM->CurrentUserCameraZoomTrailer();
            break;
        case LevelManager::LevelType::Truck:
            saved = _pdM->CurrentUserCameraZoomTruck();
            break;
        case LevelManager::LevelType::Bus:
            saved = _pdM->CurrentUserCameraZoomBus();
            break;
        default:
            break;
    }
    // Zero means no zoom to restore, as for the level types without a case above, and the rig
    // keeps its own distance.
    if (saved != 0.0f) rig->distance = saved;
}

void UIManager::TrailerModeActivate() {
    SetShown(_trailerAttachButtonBase, true);
    if (engine::VehicleController* vehicle = _currentVehicleController.get())
        SetShown(vehicle->steering.trailerTowObject, true);
}

// Both parts follow the range together. The button's base is left to TrailerModeActivate and
// TrailerAttach.
void UIManager::HitchButtonStep() {
    // Every frame of a trailer level: the hitch is held, not looked up.
    const bool inRange = TrailerInRange(_vehicleHitch.Of(_currentVehicleController.get()));
    SetShown(_trailerAttachButtonDisconnected, inRange);
    SetShown(_trailerAttachButtonOutline, inRange);
}

void UIManager::TrailerAttach() {
    engine::VehicleController* vehicle = _currentVehicleController.get();
    // A press out of range, or with no hitch, changes nothing and leaves the button up for another
    // try.
    if (!TrailerInRange(_vehicleHitch.Of(vehicle))) return;
    SetShown(_trailerAttachButtonBase, false);
    _trailerCorrection = TOWING_CORRECTION;
    // Starts from the current value, so the camera does not jump. From 0 the correction reaches
    // 1.0 after half a second and 2.0 after one second.
    engine::Tweens::Float(_trailerCorrectionCurrent, _trailerCorrection, TOWING_TWEEN_TIME,
                          [this](float f) { UpdateCameraDistanceTrailer(f); })
        .SetEase(engine::Ease::InOutSine)
        .SetTarget(this);
    if (auto* sensors = vehicle->steering.ParkingSensorBaseAs<ParkingSensorBase>())
        sensors->ActivateTrailerMode();
}

// Only stores the value; LateUpdate passes it on to the rig.
void UIManager::UpdateCameraDistance(float f) {
    _reverseCameraCorrectionCurrent = f;
}

void UIManager::UpdateCameraDistanceTrailer(float f) {
    _trailerCorrectionCurrent = f;
}

}  // namespace velbrook
