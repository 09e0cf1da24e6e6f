#include "platform/tween/TweenService.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

TweenService::TweenService() {
    Engine::Get().AddHook(FramePhase::AfterRoutines, [this] { Advance(); });
}

TweenService::~TweenService() {
    for (auto& t : tweens_) t->Release();
}

void TweenService::Add(std::shared_ptr<Tween::State> tween) { tweens_.push_back(std::move(tween)); }

void TweenService::Advance() {
    const std::int64_t frame = Engine::Get().frameCount();
    const double dt = Time::deltaTime();
    // Callbacks may make tweens; those wait for the next frame, so the count is fixed here.
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::shared_ptr<Tween::State> t = tweens_[i];
        if (t->killed || t->createdFrame == frame) continue;
        // Paused ones too: a tween kept for later must not outlive its target.
        if (t->target && !t->target->alive) {
            t->killed = true;
            continue;
        }
        try {
            t->Advance(dt);
        } catch (const std::exception& e) {
            Log::Error("Exception in tween " + t->id + ": " + e.what());
            t->killed = true;
        } catch (...) {
            Log::Error("Exception in tween " + t->id);
            t->killed = true;
        }
    }
    std::vector<std::shared_ptr<Tween::State>> dead;
    std::erase_if(tweens_, [&dead](const std::shared_ptr<Tween::State>& t) {
        if (t->killed) dead.push_back(t);
        return t->killed;
    });
    // Released only now: dropping a callback may run code that makes tweens.
    for (auto& t : dead) t->Release();
}

std::vector<std::shared_ptr<Tween::State>> TweenService::WithId(std::string_view id) const {
    std::vector<std::shared_ptr<Tween::State>> out;
    for (const auto& t : tweens_)
        if (!t->killed && t->id == id && !(t->target && !t->target->alive)) out.push_back(t);
    return out;
}

int TweenService::ActiveCount() const {
    int n = 0;
    for (const auto& t : tweens_)
        if (!t->killed) ++n;
    return n;
}

}  // namespace engine
