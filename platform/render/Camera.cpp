/*
 * Keeps a camera's render callbacks and runs them around each render. Adding one stores an entry
 * with an id and, when an owner is given, its life token; Render runs the pre entries, updates the
 * counters, then runs the post entries. Cameras register with CameraRenderService on attachment,
 * and main() searches that service's list.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/QualitySettings.h"
#include "platform/render/CameraRenderService.h"

namespace engine {

Camera* Camera::main() {
    for (Camera* c : Engine::Get().GetService<CameraRenderService>().cameras())
        if (c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

void Camera::OnAttached() { Engine::Get().GetService<CameraRenderService>().Register(this); }

int Camera::AddPreRender(RenderCallback fn, const Object* owner) {
    return AddCallback(true, std::move(fn), owner);
}

int Camera::AddPostRender(RenderCallback fn, const Object* owner) {
    return AddCallback(false, std::move(fn), owner);
}

int Camera::AddCallback(bool pre, RenderCallback fn, const Object* owner) {
    // An empty function is not stored and yields 0, which is below the first id handed out, 1.
    if (!fn) return 0;
    int id = nextCallbackId_++;
    callbacks_.push_back({id, pre, std::move(fn), owner ? owner->lifeToken() : nullptr});
    return id;
}

void Camera::RemoveRenderCallback(int id) {
    std::erase_if(callbacks_, [id](const Callback& c) { return c.id == id; });
}

void Camera::Render() {
    RunCallbacks(true);
    ++renderCount_;
    lastShadowDistance_ = QualitySettings::shadowDistance();
    RunCallbacks(false);
}

void Camera::RunCallbacks(bool pre) {
    std::erase_if(callbacks_, [](const Callback& c) { return c.owner && !c.owner->alive; });
    // A callback may add or remove callbacks, or destroy things; run over a copy.
    std::vector<Callback> run;
    for (const Callback& c : callbacks_)
        if (c.pre == pre) run.push_back(c);
    for (const Callback& c : run) {
        // Tested again because an earlier callback in this pass may have destroyed the owner. A
        // callback removed by id during the pass still runs, since the copy holds it.
        if (c.owner && !c.owner->alive) continue;
        // A std::exception is logged here, so the remaining callbacks still get their turn.
        try {
            c.fn(*this);
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in camera ") + (pre ? "pre" : "post") +
                       "-render callback of " + name() + ": " + e.what());
        }
    }
}

}  // namespace engine
