#pragma once

#include <vector>

#include "platform/core/Core.h"
#include "platform/feedback/AutoRotate.h"
#include "platform/feedback/SplineAnimate.h"

namespace velbrook {

/// A vehicle riding a spline that stops now and then: ride and pause times are drawn
/// uniformly from their ranges; its turning parts (wheels) stop while it waits.
class SplineAnimateController : public engine::Behaviour {
public:
    engine::Ref<engine::SplineAnimate> _sa;
    float _minRideTime = 3.0f;
    float _maxRideTime = 6.0f;
    float _minPauseTime = 1.0f;
    float _maxPauseTime = 2.0f;
    std::vector<engine::Ref<engine::AutoRotate>> _rotateObjects;

    void Start() override;

    void Pause();
    void Continue();

private:
    void SetRotating(bool rotating);
    void SchedulePause();
};

}  // namespace velbrook
