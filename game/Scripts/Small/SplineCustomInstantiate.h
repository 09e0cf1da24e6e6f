#pragma once

#include "platform/feedback/SplineInstantiate.h"

namespace velbrook {

/// Decoration along a spline that takes its items strictly in turn instead of by chance, and
/// keeps its place in the turn across rebuilds.
class SplineCustomInstantiate : public engine::SplineInstantiate {
public:
    /// The item index used last.
    int _currentPrefabPos = -1;

protected:
    int ChooseItem() override;
};

}  // namespace velbrook
