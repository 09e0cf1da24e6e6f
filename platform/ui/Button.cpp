#include "platform/ui/Button.h"

namespace engine {

bool Button::Press() {
    if (!IsInteractable()) return false;
    PointerEventData data;
    OnPointerDown(data);
    OnPointerUp(data);
    // The press handlers may have switched the button off.
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

}  // namespace engine
