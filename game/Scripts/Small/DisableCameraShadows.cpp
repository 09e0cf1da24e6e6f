/*
 * Sets the global shadow distance to zero just before this camera renders and puts the saved value
 * back right after.
 */
#include "game/Scripts/Small/DisableCameraShadows.h"

#include "platform/render/Camera.h"

namespace velbrook {

void DisableCameraShadows::Awake() {
    shadowDisatance = engine::QualitySettings::shadowDistance();
    auto* camera = GetComponent<engine::Camera>();
    if (!camera) return;
    camera->AddPreRender(
        [this](engine::Camera&) {
            if (!isActiveAndEnabled()) return;
            // Read again on each render, so a quality change made since the last one is kept.
            shadowDisatance = engine::QualitySettings::shadowDistance();
            engine::QualitySettings::SetShadowDistance(0.0f);
            _lowered = true;
        },
        this);
    // Only what this camera lowered is put back.
    camera->AddPostRender(
        [this](engine::Camera&) {
            // Stays false when the pre-render step returned early, so a stale distance is not
            // written.
            if (!_lowered) return;
            engine::QualitySettings::SetShadowDistance(shadowDisatance);
            _lowered = false;
        },
        this);
}

}  // namespace velbrook
