#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/PointerEventData.h"

namespace engine {

/// Base of the UI controls the player presses: the interactable flag, selection in the event
/// system and the pointer's press state.
class Selectable : public Behaviour {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    /// Interactable, enabled and on an active object: only then does the control take input.
    bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

    /// Makes this control's object the event system's selected object.
    void Select();
    bool isPointerDown() const { return pointerDown_; }

    /// A pointer pressed the control: it is selected when it takes input.
    virtual void OnPointerDown(PointerEventData& eventData);
    /// The pointer that pressed the control was released.
    virtual void OnPointerUp(PointerEventData& eventData);

private:
    bool interactable_ = true;
    bool pointerDown_ = false;
};

}  // namespace engine
