#pragma once

#include "platform/core/Core.h"

namespace velbrook {

/// One gear button beside the gear slider: its letter in the normal or the selected look, and
/// the shift handle the four buttons share, which slides to the selected button.
class GearChangeButton : public engine::Behaviour {
public:
    /// This button shows the selected gear (the mirrors read the R button's).
    bool _selected = false;
    engine::Ref<engine::GameObject> _gearNameMesh_notSelected;
    engine::Ref<engine::GameObject> _gearNameMesh_selected;
    engine::Ref<engine::GameObject> _gearShiftHandle;

    /// Selected look; the handle slides to this button's height over 0.2 s.
    void Select();
    void Deselect();
};

}  // namespace velbrook
