#pragma once

#include "platform/core/Core.h"

namespace velbrook {

/// The debug frames-per-second overlay: measures every tenth of a second of game time and
/// draws the last value in a grey box.
class Fps : public engine::Behaviour {
public:
    float count = 0.0f;  ///< the last measured frames per second

    void Start() override;
    void OnGUI() override;

private:
    engine::Routine Measure();
};

}  // namespace velbrook
