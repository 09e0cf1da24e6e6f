/*
 * Tracks the pointer's press state and routes selection to the engine's event system.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/EventSystem.h"

namespace engine {

void Selectable::Select() { EventSystem::current().SetSelectedGameObject(gameObject()); }

void Selectable::OnPointerDown(PointerEventData& eventData) {
    (void)eventData;
    // Recorded even when the control takes no input; only selection depends on that.
    pointerDown_ = true;
    if (IsInteractable()) Select();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    (void)eventData;
    pointerDown_ = false;
}

}  // namespace engine
