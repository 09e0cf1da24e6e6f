#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Event.h"
#include "platform/ui/Slider.h"

namespace engine {

/// Binds an on-screen pedal slider (value 0..1) to the player's throttle or brake.
class PedalInput : public Behaviour {
public:
    enum class Pedal { Throttle, Brake };

    Pedal pedal = Pedal::Throttle;
    /// The slider; the one on this object when not set.
    Ref<Slider> slider;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Publish(float value);

    Event<float>::ListenerId listener_ = 0;
    Ref<Slider> bound_;
};

}  // namespace engine
