/*
 * Drives camera rendering through a hook that the constructor adds to the Render phase. RenderAll
 * takes the live list from cameras(), keeps the active base cameras, sorts them by depth and
 * renders each with its overlay stack. Callbacks may change cameras midway, so it works on copied
 * handles and tests them before use.
 */
#include "platform/render/CameraRenderService.h"

#include <algorithm>

#include "platform/render/Camera.h"

namespace engine {

CameraRenderService::CameraRenderService() {
    Engine::Get().AddHook(FramePhase::Render, [this] { RenderAll(); });
}

void CameraRenderService::Register(Camera* camera) { cameras_.emplace_back(camera); }

std::vector<Camera*> CameraRenderService::cameras() {
    std::erase_if(cameras_, [](const Ref<Camera>& c) { return !c; });
    std::vector<Camera*> out;
    out.reserve(cameras_.size());
    for (const Ref<Camera>& c : cameras_) out.push_back(c.get());
    return out;
}

void CameraRenderService::RenderAll() {
    std::vector<Camera*> bases;
    for (Camera* c : cameras())
        if (c->renderType() == CameraRenderType::Base && c->isActiveAndEnabled()) bases.push_back(c);
    // The stable sort keeps creation order among equal depths: A, B, C with depths 1, 0, 1 render
    // as B, A, C.
    std::stable_sort(bases.begin(), bases.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });

    // Callbacks may destroy or disable cameras; hold handles and re-check each one.
    std::vector<Ref<Camera>> order(bases.begin(), bases.end());
    for (const Ref<Camera>& base : order) {
        if (!base || !base->isActiveAndEnabled()) continue;
        base->Render();
        // The base's own callbacks may have destroyed it, and its stack is read next.
        if (!base) continue;
        // Copied after the base has rendered, so edits its callbacks made to the stack count,
        // while edits by overlay callbacks cannot disturb the loop.
        std::vector<Ref<Camera>> stack = base->cameraStack();
        std::vector<const Camera*> done;
        for (const Ref<Camera>& overlay : stack) {
            Camera* o = overlay.get();
            if (!o || o->renderType() != CameraRenderType::Overlay || !o->isActiveAndEnabled())
                continue;
            if (std::find(done.begin(), done.end(), o) != done.end()) continue;
            done.push_back(o);
            o->Render();
        }
    }
}

}  // namespace engine
