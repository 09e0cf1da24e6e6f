#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/render/Color.h"

namespace engine {

/// A text drawn in the 3D world at its object's pose (the parking sensors' distance meter).
class TextLabel3D : public Behaviour {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }

private:
    std::string text_;
    Color color_ = Color::white();
};

}  // namespace engine
