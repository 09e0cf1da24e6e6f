#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class btPoint2PointConstraint;

namespace engine {

class Collider;
class Trailer;
class VehicleController;

/// The tow hitch: on a child of the vehicle that carries a trigger collider. While the trigger
/// holds a trailer's attachment point (an object tagged "TrailerAttachementPoint"), the trailer
/// is in range; Attach() then joins it to the vehicle with a ball joint at the hitch.
class TrailerHitch : public Behaviour {
public:
    static constexpr const char* ATTACHMENT_TAG = "TrailerAttachementPoint";

    TrailerHitch();
    ~TrailerHitch() override;

    /// True from a physics step in which the trigger holds an attachment point until the next
    /// step of the hitch (it is cleared before each step and set again by the trigger).
    bool trailerInRange = false;
    /// Attach as soon as a trailer comes in range.
    bool autoAttach = false;
    /// The towing vehicle; the nearest one up the hierarchy when not set.
    Ref<VehicleController> vehicle;

    /// Joins the trailer in range. False (and nothing changes) when none is in range, one is
    /// already attached, or either body is not simulated.
    bool Attach();
    /// Lets the trailer go; nothing when none is attached.
    void Detach();
    bool isAttached() const { return joint_ != nullptr; }
    Trailer* attachedTrailer() const { return attached_.get(); }
    /// The trailer whose attachment point the trigger last held, or nullptr.
    Trailer* trailerInRangeObject() const { return inRange_.get(); }

    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override { Notice(other); }
    void OnTriggerStay(Collider& other) override { Notice(other); }

private:
    void Notice(Collider& other);
    /// Detaches when either body is gone or leaving the world.
    void CheckBodies();

    Ref<Trailer> inRange_;
    Ref<Trailer> attached_;
    std::unique_ptr<btPoint2PointConstraint> joint_;
    int endOfFrameHook_ = 0;
};

}  // namespace engine
