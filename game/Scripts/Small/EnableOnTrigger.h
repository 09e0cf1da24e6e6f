#pragma once

#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/feedback/MessageReceiver.h"
#include "platform/physics/Collider.h"
#include "platform/ui/TargetIndicator.h"

namespace velbrook {

/// A gate or barrier that reacts to the player's vehicle in its trigger. Self-opening, it plays
/// the tweens "ToggleBarrier" + `_ObjectID` forward when the first vehicle collider or trailer
/// comes in and backward when the last has left; otherwise it listens for the scene's message
/// and shows its target indicator while a vehicle is inside.
class EnableOnTrigger : public engine::Behaviour {
public:
    static constexpr const char* TWEEN_PREFIX = "ToggleBarrier";

    engine::Ref<engine::MessageReceiver> _receiver;
    engine::Ref<engine::TargetIndicator> _targetIndicator;
    bool _EnableWithoutInteraction = false;
    /// The gate's identifier.
    std::string _ObjectID;

    /// Takes in no further vehicle; those inside still close the gate when they leave.
    void DisableThisTrigger();
    /// Kept for the scene's wiring; does nothing.
    void FlipTween();

    bool isOpen() const { return _open; }
    /// Colliders listed inside now.
    int insideCount() const { return static_cast<int>(colliders.size()); }

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    static bool IsVehicle(const engine::Collider& c);
    void Open();
    void Close();

    bool _enabled = true;
    bool _open = false;
    std::vector<engine::Ref<engine::Collider>> colliders;
};

}  // namespace velbrook
