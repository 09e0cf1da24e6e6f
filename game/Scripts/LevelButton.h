#pragma once

#include <vector>

#include "platform/core/Core.h"
#include "platform/render/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace velbrook {

/// The looks of one button of a menu level list: locked, unlocked (the next level) and
/// completed, with the level's number.
class LevelButton : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _lockedState;
    engine::Ref<engine::GameObject> _unlockedState;
    engine::Ref<engine::GameObject> _completedState;
    engine::Ref<engine::Text> _levelNumber;
    engine::Color _levelCompletedColor = engine::Color::white();
    engine::Color _starEarnedColor = engine::Color::white();
    engine::Color _starNotEarnedColor = engine::Color::white();
    std::vector<engine::Ref<engine::Image>> _starsIcons;

    void SetLocked();
    void SetUnlocked();
    /// Also colours the number; SetUnlocked does not colour it back.
    void SetCompleted();
    void SetLevelNumber(int levelNum);
    void SetStarsEarned(int starsEarned);
};

}  // namespace velbrook
