/*
 * Narrows collision callbacks down to single counted hits, each of which fails the level through
 * the UIManager and shows an effect at the first contact point. _collided blocks everything until
 * CanCollideAgain clears it; _lastCollisionObject then keeps the object just hit from counting
 * until a delayed call forgets it.
 */
#include "game/Scripts/Small/CarCollisionCheck.h"

#include <array>
#include <string_view>

#include "game/Scripts/Small/HitEffect.h"
#include "game/Scripts/UIManager.h"
#include "platform/physics/Collision.h"
#include "platform/vehicle/VehicleController.h"

namespace velbrook {

namespace {

constexpr const char* kClearLast = "ClearLastCollisionObject";
constexpr float kForgetDelay = 2.0f;
constexpr std::array<std::string_view, 5> kIgnoredTags{"Road", "Trailer", "Vehicle",
                                                       "InactiveVehicle", "VehicleColliders"};

bool IsIgnored(const engine::GameObject& other) {
    for (std::string_view tag : kIgnoredTags)
        if (other.CompareTag(tag)) return true;
    return false;
}

}  // namespace

void CarCollisionCheck::Start() {
    StartCoroutine("LoadCollisionFx", HitEffect::Load(_collisionFxPrefab));
}

void CarCollisionCheck::Update() { FindUIManager(); }

// Runs each frame but searches only until the HUD is found. A hit counted before that still
// disarms the check, without a failed screen.
void CarCollisionCheck::FindUIManager() {
    if (_uiManager) return;
    if (engine::GameObject* hud = engine::GameObject::Find("UIManager"))
        _uiManager = hud->GetComponent<UIManager>();
}

void CarCollisionCheck::OnCollisionEnter(const engine::Collision& collision) {
    if (!_thisIsTrailer) {
        // Parked vehicles standing in the level never count.
        engine::VehicleController* active = engine::VehicleController::ActiveVehicle();
        // With no active vehicle nothing counts, unless this check sits on a trailer.
        if (!active || active->gameObject() != gameObject()) return;
    }
    if (_collided) return;
    engine::GameObject* other = collision.gameObject();
    if (!other || IsIgnored(*other)) return;

    // Still set only when a hit follows a re-arm before the delayed forgetting.
    if (engine::GameObject* last = _lastCollisionObject.get()) {
        if (last == other) return;
        // A new object inside the 2 s after a re-arm stays remembered until the next one.
        CancelInvoke(kClearLast);
        engine::Log::Info("Car collided with " + other->name());
    } else {
        engine::Log::Info(gameObject()->name() + " collided with " + other->name() +
                          ", tag = " + other->tag());
    }

    _collided = true;
    _lastCollisionObject = other;
    if (_uiManager) _uiManager->ShowLevelFailedScreen(false, false);
    if (collision.contactCount() > 0)
        HitEffect::Show(_collisionFxPrefab, collision.GetContact(0).point);
}

// Re-armed at second 10, the check ignores the same object at second 11 and counts it again after
// second 12.
void CarCollisionCheck::CanCollideAgain() {
    _collided = false;
    Invoke(kClearLast, kForgetDelay, [this] { ClearLastCollisionObject(); });
}

void CarCollisionCheck::ClearLastCollisionObject() { _lastCollisionObject = nullptr; }

}  // namespace velbrook
