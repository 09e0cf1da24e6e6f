#pragma once

namespace engine {

/// One pointer's press or release on a control (a finger or the mouse), in screen pixels.
struct PointerEventData {
    int pointerId = 0;
    float x = 0.0f;
    float y = 0.0f;
};

}  // namespace engine
