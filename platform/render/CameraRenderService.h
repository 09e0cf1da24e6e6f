#pragma once

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace engine {

class Camera;

/// Per-engine list of cameras; renders them in the Render phase of each frame.
class CameraRenderService : public EngineService {
public:
    CameraRenderService();

    void Register(Camera* camera);
    /// Live cameras in creation order.
    std::vector<Camera*> cameras();

    /// One frame's rendering: base cameras by depth, each followed by its stack.
    void RenderAll();

private:
    std::vector<Ref<Camera>> cameras_;
};

}  // namespace engine
