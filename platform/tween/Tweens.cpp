/*
 * Builds tweens out of closures and steers groups of them by identifier. The factories all go
 * through Make, which hands the shared state to the running engine's TweenService, and the service
 * steps it frame by frame. A capture closure stores the start value; an apply closure turns the
 * fraction e into a value and passes it on.
 */
#include "platform/tween/Tweens.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenService.h"

namespace engine {

namespace {

TweenService& Service() { return Engine::Get().GetService<TweenService>(); }

Tween Make(float duration, std::function<void()> capture, std::function<void(float)> apply) {
    auto s = std::make_shared<Tween::State>();
    // NaN, infinite, zero and negative durations all become 0, so the state holds a finite length:
    // -2 gives 0, 1.5 stays 1.5.
    s->duration = std::isfinite(duration) && duration > 0 ? duration : 0.0f;
    s->capture = std::move(capture);
    s->apply = std::move(apply);
    s->createdFrame = Engine::Get().frameCount();
    // The service gets its own shared reference before s is moved into the handle, so a caller may
    // drop the returned Tween and it still runs.
    Service().Add(s);
    return Tween(std::move(s));
}

// The ends are written as given, not as from + (to - from) * 1, which can miss by an ulp.
template <class V>
V Interpolate(const V& from, const V& to, float e) {
    if (e <= 0.0f) return from;
    if (e >= 1.0f) return to;
    return from + (to - from) * e;
}

}  // namespace

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter,
                 float endValue, float duration) {
    // Both closures share this one float: capture writes it and apply reads it later. Without a
    // getter the start stays 0.
    auto from = std::make_shared<float>(0.0f);
    return Make(
        duration, [from, getter] { if (getter) *from = getter(); },
        [from, endValue, setter](float e) { if (setter) setter(Interpolate(*from, endValue, e)); });
}

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    return Make(duration, nullptr, [from, to, onValue](float e) {
        if (onValue) onValue(Interpolate(from, to, e));
    });
}

Tween Tweens::Int(int from, int to, float duration, std::function<void(int)> onValue) {
    return Make(duration, nullptr, [from, to, onValue](float e) {
        if (!onValue) return;
        // Working in double keeps to - from from overflowing int when the ends lie far apart. From
        // 0 to 5 at e = 0.5 gives 2.5, which rounds to 2.
        double v = e <= 0 ? from : e >= 1 ? to : from + (static_cast<double>(to) - from) * e;
        onValue(static_cast<int>(std::nearbyint(v)));  // default rounding: halves to even
    });
}

Tween Tweens::DoLocalMove(Transform* transform, const Vector3& to, float duration) {
    if (!transform) {
        Log::Warning("DoLocalMove was called without a transform");
        return {};
    }
    auto from = std::make_shared<Vector3>();
    // The raw pointer is only used while the target check says the transform lives.
    Tween t = Make(
        duration, [from, transform] { *from = transform->localPosition(); },
        [from, to, transform](float e) { transform->SetLocalPosition(Interpolate(*from, to, e)); });
    // The closures dereference the transform unchecked, so the target has to be set before the
    // first step.
    t.SetTarget(transform);
    return t;
}

int Tweens::PlayForward(std::string_view id) {
    // WithId returns a separate list of shared pointers, so changes to the service's own list do
    // not disturb the loop.
    auto list = Service().WithId(id);
    for (auto& t : list) t->PlayForward();
    return static_cast<int>(list.size());
}

int Tweens::PlayBackward(std::string_view id) {
    auto list = Service().WithId(id);
    for (auto& t : list) t->PlayBackward();
    return static_cast<int>(list.size());
}

int Tweens::Kill(std::string_view id, bool complete) {
    auto list = Service().WithId(id);
    for (auto& t : list) Tween(t).Kill(complete);
    return static_cast<int>(list.size());
}

int Tweens::ActiveCount() { return Service().ActiveCount(); }

}  // namespace engine
