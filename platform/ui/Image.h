#pragma once

#include "platform/core/Behaviour.h"
#include "platform/render/Color.h"
#include "platform/ui/Sprite.h"

namespace engine {

/// A UI picture: a sprite tinted by a colour, drawn up to its fill amount (progress bars).
class Image : public Behaviour {
public:
    /// 0..1. Values above 1 show full and read back exactly 1, values below 0 (and NaN) read 0.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }

    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }

private:
    float fillAmount_ = 1.0f;
    SpritePtr sprite_;
    Color color_ = Color::white();
};

}  // namespace engine
