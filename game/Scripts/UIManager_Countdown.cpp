// The level clock, the survival clock with its quota and bonuses, and the park-and-hold
// countdown that wins the attempt.
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <string>

#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/CheckpointManager.h"
#include "game/Scripts/UIManager.h"
#include "platform/format/NumberFormat.h"

namespace velbrook {

namespace {

/// How long the spot must stay green, in scaled seconds.
constexpr float COUNTDOWN_TIME = 1.8f;
/// Below this many seconds left the survival clock takes its warning colour.
constexpr float SHORT_TIME = 10.0f;

// An empty reference is skipped, so callers need no null check of their own.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.get()) go->SetActive(shown);
}

/// Hidden and shown again, so its animation starts over.
void Replay(const engine::Ref<engine::GameObject>& object) {
    SetShown(object, false);
    SetShown(object, true);
}

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.get()) t->SetText(std::move(text));
}

// Casting an out-of-range float to int is undefined behaviour, so the value is limited first.
// 2147483520 is the largest float below 2^31; INT_MAX itself would round up to 2^31 and overflow.
// NaN and infinity give 0.
int ToInt(float value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::clamp(value, static_cast<float>(INT_MIN), 2147483520.0f));
}

}  // namespace

// Splits seconds into whole minutes and the rest: 125.7 gives 2 minutes and 5 seconds, the
// fraction being dropped. Minutes are floored, so -1 would become minute -1 and second 59; the
// survival clock therefore passes in nothing below zero.
std::string UIManager::ConvertFloatToTime(float _time) {
    const float minutes = std::floor(_time / 60.0f);
    // The clamp only catches float rounding at a minute's edge.
    const float seconds = std::clamp(std::floor(_time - 60.0f * minutes), 0.0f, 59.0f);
    return engine::NumberFormat::FormatTwoDigits(ToInt(minutes)) + ":" +
           engine::NumberFormat::FormatTwoDigits(ToInt(seconds));
}

// ---- clocks ----

void UIManager::LevelClockStep() {
    timer += engine::Time::deltaTime();
    SetText(_timer, ConvertFloatToTime(timer));
}

// The time runs down even when there is no label to show it. At zero the fatal form of
// ShowLevelFailedScreen sets _levelFinished, which keeps later steps from failing the attempt
// again.
void UIManager::SurvivalCountdownStep() {
    survivaltimer -= engine::Time::deltaTime();
    if (engine::Text* label = _survivalTimer.get()) {
        label->SetColor(survivaltimer < SHORT_TIME ? _shortTimerColor : _normalTimerColor);
        label->SetText(ConvertFloatToTime(std::max(survivaltimer, 0.0f)));
    }
    if (survivaltimer <= 0.0f && !_levelFinished) ShowLevelFailedScreen(true, false);
}

// Levels count from 1 and the tables from 0, so level 1 reads entry 0. A level outside the range,
// or a missing record, reads the last entry, which keeps the index inside both tables.
size_t UIManager::SurvivalTableIndex() const {
    const int level = _pdM ? _pdM->_currentLevel : 0;
    if (level < 1 || level > SURVIVAL_LEVEL_COUNT) return SURVIVAL_LEVEL_COUNT - 1;
    return static_cast<size_t>(level - 1);
}

// ---- park-and-hold countdown ----

void UIManager::StartCountdown() {
    if (_levelFinished) return;
    StartCoroutine("Countdown", Countdown());
}

// A coroutine stopped during its wait never reaches its own hide, so the object is hidden here.
void UIManager::StopCountdown() {
    StopCoroutine("Countdown");
    SetShown(_countdownObject, false);
}

engine::Routine UIManager::Countdown() {
    SetShown(_countdownObject, true);
    co_await engine::WaitForSeconds(COUNTDOWN_TIME);
    SetShown(_countdownObject, false);
    // A fatal failure during the wait ended the attempt.
    if (_levelFinished) co_return;
    PlayerDataManager* record = _pdM.get();
    if (!record) co_return;

    if (record->_korvanMode) {
        // Set before the summary opens, so a late collision or the survival clock can no longer
        // fail an attempt that is won.
        _levelFinished = true;
        ShowLevelSummaryScreen_Korvan();
        co_return;
    }

    if (!record->_survivalMode) {
        _levelFinished = true;
        ShowLevelSummaryScreen();
        co_return;
    }

    // Each held spot counts once. With a quota of 3, the first two add time and the third ends the
    // attempt without a bonus.
    _parkingCurrentCount += 1;
    const size_t index = SurvivalTableIndex();
    const int required = _parkingRequiredCount[index];
    if (_parkingCurrentCount == required) {
        _levelFinished = true;
        ShowLevelSummaryScreen();
        co_return;
    }

    const float bonus = _survivalAddTime[index];
    survivaltimer += bonus;
    SetText(_survivalAddedTimer, "+" + ConvertFloatToTime(bonus));
    Replay(_survivalAddedTimeBase);
    SetText(_parkingSuccessfulPopup,
            std::to_string(_parkingCurrentCount) + "/" + std::to_string(required));
    Replay(_parkingSuccessfulPopupBase);

    engine::GameObject* spots = engine::GameObject::Find("ParkingSpotManager");
    // Reached only while the quota is still open. Without a manager the count and the bonus stand,
    // and the problem is just logged.
    CheckpointManager* manager = spots ? spots->GetComponent<CheckpointManager>() : nullptr;
    if (manager)
        manager->ParkingSpotReached();
    else
        engine::Log::Error("UIManager: no CheckpointManager on \"ParkingSpotManager\"");
}

}  // namespace velbrook
