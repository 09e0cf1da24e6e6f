#pragma once

namespace engine {

/// A screen rectangle in GUI coordinates: pixels, origin at the top left, y down.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
