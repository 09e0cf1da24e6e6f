#pragma once

#include "platform/core/Core.h"

namespace velbrook {

/// A mode or free-drive environment tile of the menu: a locked and an unlocked look and the
/// badge of a mode not played yet.
class GameMode : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _lockedState;
    engine::Ref<engine::GameObject> _unlockedState;
    engine::Ref<engine::GameObject> _exclamation;
    /// Lock the tile when its object is created (scene data).
    bool _lockAtStart = false;
    bool _locked = false;

    void Awake() override;
    void Lock();
    void Unlock();
    void ShowExclamation(bool show);
};

}  // namespace velbrook
