/*
 * Keeps a spline ride alternating between moving and waiting: Pause and Continue each arm the
 * timer that leads to the other, so the cycle begun by Start carries on, with a newly drawn length
 * for each phase.
 */
#include "game/Scripts/Small/SplineAnimateController.h"

namespace velbrook {

void SplineAnimateController::Start() {
    _sa->Play();
    SchedulePause();
}

void SplineAnimateController::SchedulePause() {
    Invoke("Pause", engine::Random::Range(_minRideTime, _maxRideTime), [this] { Pause(); });
}

void SplineAnimateController::Pause() {
    _sa->Pause();
    SetRotating(false);
    Invoke("Continue", engine::Random::Range(_minPauseTime, _maxPauseTime), [this] { Continue(); });
}

void SplineAnimateController::Continue() {
    _sa->Play();
    SetRotating(true);
    SchedulePause();
}

void SplineAnimateController::SetRotating(bool rotating) {
    for (auto& r : _rotateObjects)
        if (r) r->rotating = rotating;
}

}  // namespace velbrook
