/*
 * Swaps a gear button's two letter objects and, on selection, slides the shared handle to it.
 * Deselect leaves the handle alone, so the order of the two calls across buttons does not matter.
 */
#include "game/Scripts/Small/GearChangeButton.h"

#include "platform/tween/Tweens.h"

namespace velbrook {

namespace {
constexpr float HANDLE_MOVE_TIME = 0.2f;
}  // namespace

void GearChangeButton::Select() {
    if (_gearNameMesh_selected) _gearNameMesh_selected->SetActive(true);
    if (_gearNameMesh_notSelected) _gearNameMesh_notSelected->SetActive(false);
    if (_gearShiftHandle) {
        engine::Transform* handle = _gearShiftHandle->transform();
        const engine::Vector3 from = handle->localPosition();
        // Only the height changes. It is this button's local y used in the handle's local space,
        // so both parents need matching local heights.
        const engine::Vector3 to{from.x, transform()->localPosition().y, from.z};
        engine::Tweens::DoLocalMove(handle, to, HANDLE_MOVE_TIME);
    }
    _selected = true;
}

void GearChangeButton::Deselect() {
    if (_gearNameMesh_selected) _gearNameMesh_selected->SetActive(false);
    if (_gearNameMesh_notSelected) _gearNameMesh_notSelected->SetActive(true);
    _selected = false;
}

}  // namespace velbrook
