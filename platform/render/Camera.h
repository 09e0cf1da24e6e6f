#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {

/// A base camera renders on its own; an overlay camera renders only in the stack of a base
/// camera, right after it.
enum class CameraRenderType { Base, Overlay };

/// A camera. No pixels are drawn: each frame, after LateUpdate and before OnGUI, every enabled
/// base camera on an active object "renders" in order of depth (ties in creation order), each
/// followed by the overlay cameras of its stack; rendering a camera runs its pre-render
/// callbacks, then its post-render callbacks.
class Camera : public Behaviour {
public:
    using RenderCallback = std::function<void(Camera&)>;

    /// The first enabled camera, in creation order, on an active object tagged "MainCamera";
    /// null when there is none.
    static Camera* main();

    float depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    CameraRenderType renderType() const { return renderType_; }
    void SetRenderType(CameraRenderType type) { renderType_ = type; }

    /// Only base cameras carry a stack; an overlay camera's list is never rendered.
    bool HasCameraStack() const { return renderType_ == CameraRenderType::Base; }
    /// Overlay cameras that render after this one, in list order. Destroyed, disabled and
    /// non-overlay entries are skipped, and an entry listed twice renders once.
    std::vector<Ref<Camera>>& cameraStack() { return stack_; }
    const std::vector<Ref<Camera>>& cameraStack() const { return stack_; }

    /// Runs `fn` just before this camera renders, every frame it does. With an `owner` the
    /// callback is dropped once the owner is destroyed. Returns an id for RemoveRenderCallback.
    int AddPreRender(RenderCallback fn, const Object* owner = nullptr);
    /// Runs `fn` just after this camera has rendered.
    int AddPostRender(RenderCallback fn, const Object* owner = nullptr);
    void RemoveRenderCallback(int id);

    /// How many times this camera has rendered.
    int renderCount() const { return renderCount_; }
    /// The quality setting's shadow distance in effect while this camera last rendered (after
    /// its pre-render callbacks); negative before its first render.
    float lastShadowDistance() const { return lastShadowDistance_; }

protected:
    void OnAttached() override;

private:
    friend class CameraRenderService;

    struct Callback {
        int id;
        bool pre;
        RenderCallback fn;
        std::shared_ptr<LifeToken> owner;  // null: no owner
    };
    int AddCallback(bool pre, RenderCallback fn, const Object* owner);
    void Render();
    void RunCallbacks(bool pre);

    float depth_ = 0.0f;
    CameraRenderType renderType_ = CameraRenderType::Base;
    std::vector<Ref<Camera>> stack_;
    std::vector<Callback> callbacks_;
    int nextCallbackId_ = 1;
    int renderCount_ = 0;
    float lastShadowDistance_ = -1.0f;
};

}  // namespace engine
