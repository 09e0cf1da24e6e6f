// The level summary: one announcement per entry, then the pass that pays, counts and saves.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "game/AchievementIds.h"
#include "game/Scripts/LevelManager.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/SFXPlayer.h"
#include "game/Scripts/UIManager.h"
#include "game/WheelsSpritesData.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/format/NumberFormat.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/TargetIndicators.h"
#include "platform/vehicle/OrbitCameraRig.h"
#include "platform/vehicle/VehicleController.h"

namespace velbrook {

namespace {

using LevelType = LevelManager::LevelType;

// These numbers go straight to SFXPlayer's PlayClip and PlayLooped, so they have to follow its own
// numbering of the clips.
constexpr int CLIP_SUMMARY = 1;
constexpr int CLIP_ANNOUNCEMENT = 3;
constexpr int CLIP_COIN_COUNT = 4;

// Seconds. The count-up starts 1.5 s after the final pass; the sound and popup delays below run
// from that start, so the sound stops at 2.5 s and the popup is hidden at 3.5 s.
// STOP_COUNT_SOUND_DELAY equals COUNT_UP_TIME so that the looped sound ends with the numbers;
// change the two together.
constexpr float COUNT_UP_DELAY = 1.5f;
constexpr float COUNT_UP_TIME = 1.0f;
constexpr float STOP_COUNT_SOUND_DELAY = 1.0f;
constexpr float HIDE_ADD_POPUP_DELAY = 2.0f;
/// Holds the stopped vehicle firmly while the summary shows.
constexpr float SUMMARY_BRAKE_INTENSITY = 5.0f;
// Share of the reward lost per collision: three collisions leave 0.4 of it, five or more leave
// nothing.
constexpr float PENALTY_PER_COLLISION = 0.2f;
constexpr int KORVAN_REWARD_PER_LEVEL = 250;
constexpr int PARKED_IN_REVERSE_LEVEL = 22;

// An unset scene reference is skipped, so a screen that lacks an object still runs the rest of its
// steps. SetText treats its label the same way.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.get()) go->SetActive(shown);
}
bool IsShown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
}
void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.get()) t->SetText(std::move(text));
}

std::string N0(long long value) {
    return engine::NumberFormat::FormatN0(value);
}

/// Shows icon `id` of a scene list; an index the list lacks is bad scene data.
void ShowIcon(const std::vector<engine::Ref<engine::GameObject>>& icons, int id,
              std::string_view list) {
    // The range check comes before the cast to size_t, which would turn -1 into a huge index. On a
    // bad index the announcement stays open without that icon.
    if (id < 0 || id >= static_cast<int>(icons.size())) {
        engine::Log::Error("UIManager: no icon " + std::to_string(id) + " in " + std::string(list));
        return;
    }
    SetShown(icons[static_cast<size_t>(id)], true);
}

/// Without a level loader the attempt counts as a car level, the loader's own default.
LevelType LevelTypeOf(const UIManager& ui) {
    const LevelManager* levelManager = ui._levelManager.get();
    return levelManager ? levelManager->_levelType : LevelType::Normal;
}

/// The preference key of the attempt's best time; none for free drive.
std::optional<std::string> BestTimeKey(bool survival, LevelType type, int level) {
    // The kind number is part of the stored key: survival level 7 gives "BestTime_6_7", truck
    // level 12 gives "BestTime_3_12". Renumbering a kind would cut players off from the times
    // already stored. Survival is tested first, so it wins over the level type.
    int kind = 0;
    if (survival) {
        kind = 6;
    } else {
        switch (type) {
            case LevelType::Normal:
                kind = 1;
                break;
            case LevelType::Trailer:
                kind = 2;
                break;
            case LevelType::Truck:
                kind = 3;
                break;
            case LevelType::Bus:
                kind = 4;
                break;
            case LevelType::FreeDrive:
                return std::nullopt;
        }
    }
    return "BestTime_" + std::to_string(kind) + "_" + std::to_string(level);
}

/// Whether the final pass of this level summary raises its kind's counter, and so the
/// progress that the unlock queries look one level ahead of. A replay, free drive or an
/// attempt without a level loader raises nothing.
bool WinRaisesItsCounter(const UIManager& ui, const PlayerDataManager& record) {
    if (!ui._levelManager) return false;
    const int level = record._currentLevel;
    // Strictly above: with 7 levels finished, winning level 8 raises the counter, while level 7 or
    // lower is a replay. This has to be asked before the final pass stores the new count, after
    // which the same win would look like a replay.
    if (record._survivalMode) return level > record.LevelsFinishedSurvival();
    switch (LevelTypeOf(ui)) {
        case LevelType::Normal:
            return level > record.LevelsFinished();
        case LevelType::Trailer:
            return level > record.LevelsFinishedTrailer();
        case LevelType::Truck:
            return level > record.LevelsFinishedTruck();
        case LevelType::Bus:
            return level > record.LevelsFinishedBus();
        case LevelType::FreeDrive:
            break;
    }
    return false;
}

// Callers do the sum in 64 bits first, so 2147483647 + 1 arrives as 2147483648 and comes back as
// 2147483647. The same sum in int would overflow, which is undefined.
int SaturateToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

// ---- entries ----

void UIManager::ShowLevelSummaryScreen() {
    if (!_pdM) return;  // the application is quitting
    LogLevelComplete("summary_screen");
    StopAttemptForSummary();
    _pdM->_levelsCompletedThisSession += 1;
    // When an announcement opens, this entry ends there. Closing it through
    // HideNewItemUnlockedScreen or ReviewQuestionHide calls this method again, which looks for the
    // next one. The final pass runs once nothing is left to announce, so the payout waits for the
    // last screen instead of happening at each.
    if (!ShowNextAnnouncement(true)) LevelSummaryFinalPass();
}

void UIManager::ShowLevelSummaryScreen_Korvan() {
    if (!_pdM) return;
    LogLevelComplete("korvan_summary");
    StopAttemptForSummary();
    // False leaves out the review question, whose closing leads back to the level summary and not
    // to this one.
    if (!ShowNextAnnouncement(false)) KorvanSummaryFinalPass();
}

// Runs again at each entry, so its toggles are guarded: the indicators are toggled only while
// visible, and PauseGame is called only at time scale 0. Without these tests a second entry could
// bring the indicators back or pause the game.
void UIManager::StopAttemptForSummary() {
    SetShown(_backdropOverlay, true);
    if (engine::TargetIndicators::visible()) engine::TargetIndicators::Toggle();

    if (engine::VehicleController* vehicle = _currentVehicleController.get()) {
        vehicle->input.autoSetInput = false;
        vehicle->lights.SetLightsOn(false);
        vehicle->brakes.brakeOffThrottleIntensity = SUMMARY_BRAKE_INTENSITY;
        vehicle->brakes.brakeWhileIdle = true;
        DisableVehicleSound();
    }
    if (engine::OrbitCameraRig* rig = _cmd.get()) rig->allowRotation = false;
    if (engine::Time::timeScale() == 0.0f) PauseGame();  // resumes
    SetShown(_ingameControls, false);
}

// Every query runs again at each entry, before this level's counters rise, and the item
// queries mark the garage's new items as they go.
bool UIManager::ShowNextAnnouncement(bool _askReview) {
    PlayerDataManager& record = *_pdM;
    SFXPlayer* sfx = _sfxPlayer.get();
    // Plays the sound and returns true, so a branch that opened a screen can report it in one
    // statement.
    auto announced = [sfx] {
        if (sfx) sfx->PlayClip(CLIP_ANNOUNCEMENT);
        return true;
    };

    // The question has no shown flag here, unlike the item screens. ReviewQuestionHide restarts
    // the summary, so ShowReviewQuestion has to answer false by then or the question would open
    // again.
    if (_askReview && record.ShowReviewQuestion()) {
        ReviewQuestionShow();
        return announced();
    }
    // In the level summary nothing unlocks unless this win raises progress, and the item
    // queries would still mark the garage's badges. A challenge win always raises its run count.
    if (_askReview && !WinRaisesItsCounter(*this, record)) return false;

    // The chain stops at the first mode that unlocks, and the queries after it don't run in this
    // entry. The numbers are indexes into _gameModesIcons. Once the mode screen has been shown,
    // control falls through to the item checks below.
    int mode = -1;
    if (record.CheckIfUnlockingTrailerModeNow())
        mode = 0;
    else if (record.CheckIfUnlockingTruckModeNow())
        mode = 1;
    else if (record.CheckIfUnlockingBusModeNow())
        mode = 2;
    else if (record.CheckIfUnlockingSurvivalModeNow())
        mode = 3;
    else if (record.CheckIfUnlockingKorvanModeNow())
        mode = 4;
    if (mode >= 0 && !_newItemsGameModeScreenShown) {
        ShowNewGameModesUnlockedScreen(mode);
        return announced();
    }

    // The query stands before the shown flag, so it runs even when its screen was already shown;
    // swapping the two would skip the query and the garage marks it makes. 0 means no new car, so
    // number 0 can't be announced. The wheels and sensor checks work the same way.
    if (const int car = record.CheckIfUnlockingCarNow(); car != 0 && !_newItemsCarScreenShown) {
        ShowNewCarUnlockedScreen(car);
        return announced();
    }
    if (const int wheels = record.CheckIfUnlockingWheelsNow();
        wheels != 0 && !_newItemsWheelsScreenShown) {
        ShowNewWheelsUnlockedScreen(wheels);
        return announced();
    }
    // Colors and plates come as lists, where empty means nothing new; one screen shows the whole
    // list.
    if (const auto colors = record.CheckIfUnlockingColorNow();
        !colors.empty() && !_newItemsColorsScreenShown) {
        ShowNewColorsUnlockedScreen(colors);
        return announced();
    }
    if (const auto plates = record.CheckIfUnlockingPlatesNow();
        !plates.empty() && !_newItemsPlatesScreenShown) {
        ShowNewPlatesUnlockedScreen(plates);
        return announced();
    }
    if (const int sensor = record.CheckIfUnlockingSensorNow();
        sensor != 0 && !_newItemsSensorsScreenShown) {
        ShowNewSensorUnlockedScreen(sensor);
        return announced();
    }
    return false;
}

// ---- announcements ----

void UIManager::ShowNewGameModesUnlockedScreen(int _id) {
    // ShowNextAnnouncement reads this flag at the next entry and moves on. Without it, closing the
    // screen would open it again, because the progress behind the query has not risen yet. The
    // other item screens set their own flags for the same reason.
    _newItemsGameModeScreenShown = true;
    SetShown(_newItemsUnlockedScreen, true);
    SetShown(_newGameModesFolder, true);
    ShowIcon(_gameModesIcons, _id, "_gameModesIcons");
}

void UIManager::ShowNewCarUnlockedScreen(int _id) {
    _newItemsCarScreenShown = true;
    SetShown(_newItemsUnlockedScreen, true);
    SetShown(_newCarFolder, true);
    ShowIcon(_carIcons, _id, "_carIcons");
}

void UIManager::ShowNewWheelsUnlockedScreen(int _id) {
    _newItemsWheelsScreenShown = true;
    SetShown(_newItemsUnlockedScreen, true);
    SetShown(_newWheelsFolder, true);
    engine::Image* icon = _wheelsIcon.get();
    if (!icon) return;
    icon->gameObject()->SetActive(true);

    // Wheel sets are numbered per vehicle, so the lookup goes by vehicle first and then by set:
    // set 3 of vehicle 2 is _vehicles[2]._wheels[3]. This screen has a single image whose sprite
    // is replaced; after a bad index it keeps the sprite it had.
    const int vehicle = _pdM ? _pdM->CurrentVehicle() : 0;
    const WheelsSpritesData* data = _wheelsSpritesData.get();
    if (!data || vehicle < 0 || vehicle >= static_cast<int>(data->_vehicles.size())) {
        engine::Log::Error("UIManager: no wheel icons for vehicle " + std::to_string(vehicle));
        return;
    }
    const auto& wheels = data->_vehicles[static_cast<size_t>(vehicle)]._wheels;
    if (_id < 0 || _id >= static_cast<int>(wheels.size())) {
        engine::Log::Error("UIManager: no wheel icon " + std::to_string(_id) + " for vehicle " +
                           std::to_string(vehicle));
        return;
    }
    icon->SetSprite(wheels[static_cast<size_t>(_id)]);
}

void UIManager::ShowNewColorsUnlockedScreen(const std::vector<std::int32_t>& _colorList) {
    SetShown(_newColorsFolder, true);
    _newItemsColorsScreenShown = true;
    SetShown(_newItemsUnlockedScreen, true);
    // The icons are switched on side by side. A bad number is logged and skipped, and the rest
    // still show.
    for (const std::int32_t c : _colorList) ShowIcon(_colorsIcons, c, "_colorsIcons");
}

void UIManager::ShowNewPlatesUnlockedScreen(const std::vector<std::int32_t>& _platesList) {
    SetShown(_newPlatesFolder, true);
    _newItemsPlatesScreenShown = true;
    SetShown(_newItemsUnlockedScreen, true);
    for (const std::int32_t p : _platesList) ShowIcon(_platesIcons, p, "_platesIcons");
}

void UIManager::ShowNewSensorUnlockedScreen(int _id) {
    _newItemsSensorsScreenShown = true;
    SetShown(_newItemsUnlockedScreen, true);
    SetShown(_newSensorsFolder, true);
    ShowIcon(_sensorsIcons, _id, "_sensorsIcons");
}

void UIManager::HideNewItemUnlockedScreen() {
    // Closes whichever folder is open, so it needs no note of which announcement was up. It then
    // restarts the summary that the screen interrupted, chosen by _korvanMode, and that entry
    // shows the next announcement or pays.
    for (const auto* folder : {&_newGameModesFolder, &_newCarFolder, &_newWheelsFolder,
                               &_newColorsFolder, &_newPlatesFolder, &_newSensorsFolder})
        if (IsShown(*folder)) SetShown(*folder, false);
    SetShown(_newItemsUnlockedScreen, false);
    if (_pdM && _pdM->_korvanMode)
        ShowLevelSummaryScreen_Korvan();
    else
        ShowLevelSummaryScreen();
    if (SFXPlayer* sfx = _sfxPlayer.get()) sfx->PlayClick();
}

// ---- review question ----

void UIManager::ReviewQuestionShow() {
    SetShown(_reviewQuestionPopup, true);
}

// Accepting goes through ReviewQuestionHide as well, so the summary goes on whichever way the
// question is closed.
void UIManager::ReviewStart() {
    if (_pdM) _pdM->StartReviewProcess();
    ReviewQuestionHide();
}

void UIManager::ReviewQuestionHide() {
    SetShown(_reviewQuestionPopup, false);
    ShowLevelSummaryScreen();
    if (SFXPlayer* sfx = _sfxPlayer.get()) sfx->PlayClick();
}

// ---- final pass of the level summary ----

void UIManager::LevelSummaryFinalPass() {
    PlayerDataManager& record = *_pdM;
    const bool survival = record._survivalMode;
    const LevelType type = LevelTypeOf(*this);

    // The label gets the balance from before the payout, and CountUpMoney later raises it to the
    // new one. Set after SetCurrentMoney, it would show the final sum before the count-up.
    SetText(_coinsCountLabel, N0(record.GetCurrentMoney()));
    SetShown(_coinsCountObject, true);
    if (SFXPlayer* sfx = _sfxPlayer.get()) sfx->PlayClip(CLIP_SUMMARY);

    SaveBestTimeForThisLevel(timer);

    // Car and trailer levels pay by the vehicle driven now; the others keep the start's value.
    if (type == LevelType::Normal || type == LevelType::Trailer) {
        const int vehicle = record.CurrentVehicle();
        if (vehicle >= 0 && vehicle < static_cast<int>(record._vehicleMoneyMultiplier.size()))
            _currentCashMultiplier = record.GetVehicleMoneyMultiplier(vehicle);
        else
            engine::Log::Error("UIManager: no money multiplier for vehicle " +
                               std::to_string(vehicle));
    }

    const float level = static_cast<float>(_currentLevelId);
    // Free drive keeps this starting value, the _finalCashEarned set before this pass, and has no
    // counter, so it is not halved.
    int reward = _finalCashEarned;
    // Read before the counters rise further down; read after that, a first win would already look
    // finished and be halved. The halving is an integer division, so 1201 becomes 600.
    std::optional<int> finished;  // the kind's counter; none in free drive
    auto levelReward = [&](float base) {
        // With multiplier 1.5, base 500 and level 3 this is 1.5 * (500 + 300) = 1200.
        return engine::NumberFormat::RoundHalfToEven(_currentCashMultiplier *
                                                     (base + level * 100.0f));
    };
    // Survival multiplies its base by the level instead of adding to it: multiplier 1, base 200
    // and level 4 give 800.
    if (survival) {
        reward = engine::NumberFormat::RoundHalfToEven(_currentCashMultiplier *
                                                       (_baseCashRewardSurvival * level));
        finished = record.LevelsFinishedSurvival();
    } else {
        switch (type) {
            case LevelType::Normal:
                reward = levelReward(_baseCashReward);
                finished = record.LevelsFinished();
                break;
            case LevelType::Trailer:
                reward = levelReward(_baseCashRewardTrailer);
                finished = record.LevelsFinishedTrailer();
                break;
            case LevelType::Truck:
                reward = levelReward(_baseCashRewardTruck);
                finished = record.LevelsFinishedTruck();
                break;
            case LevelType::Bus:
                reward = levelReward(_baseCashRewardBus);
                finished = record.LevelsFinishedBus();
                break;
            case LevelType::FreeDrive:
                break;
        }
    }
    // A level finished before pays half.
    if (finished && *finished >= record._currentLevel) reward /= 2;

    int penalty = 0;
    // The penalty applies to the halved reward: 1200 on a replay becomes 600, and two collisions
    // turn that into 360 paid and 240 lost. _finalCashEarned then holds the amount paid, which the
    // count-up and ClaimX2Reward work from.
    const int paid = ApplyCollisionPenaltyToCash(reward, penalty);
    _finalCashEarned = paid;

    SetText(_coinsAddCountLabel, "+ " + N0(paid));
    SetShown(_coinsAddCountObject, paid > 0);
    if (engine::Text* label = _coinsAddCountLabel.get()) label->SetColor(_addMoneyColor);

    // The coins enter the record now. The delayed AddMoney only animates the labels, so leaving
    // the screen before it runs costs no coins.
    record.SetCurrentMoney(true, paid);

    // In this summary _levelLabel shows the number of collisions, and _bestTimeCount, filled by
    // the next call, the coins lost to them.
    SetText(_levelLabel, std::to_string(collisionCount));
    UpdateCollisionPenaltySummaryText(penalty);
    SetText(_yourTimeCount, ConvertFloatToTime(timer));
    SetText(_cashEarnedCount, N0(paid));

    if (paid <= 0)
        SetShown(_coinsAddCountObject, false);
    else
        Invoke("AddMoney", COUNT_UP_DELAY, [this] { AddMoney(); });

    _levelFinished = true;
    SetShown(_summaryScreen, true);

    if (_levelManager) {
        const int current = record._currentLevel;
        bool last = false;
        // The branches below pick the counter, the last-level test and this camera setter
        // together, so a new kind needs all three. The pointer stays null in free drive, which
        // then stores no distance. Survival shares the setter of the car levels.
        void (PlayerDataManager::*setDistance)(float) = nullptr;
        if (survival) {
            record.SetLevelsFinishedSurvival(current);
            last = current == record._totalSurvivalLevels;
            setDistance = &PlayerDataManager::SetCurrentUserCameraZoom;
        } else {
            switch (type) {
                case LevelType::Normal:
                    record.SetLevelsFinished(current);
                    last = current == record._totalCarLevels;
                    setDistance = &PlayerDataManager::SetCurrentUserCameraZoom;
                    break;
                case LevelType::Trailer:
                    record.SetLevelsFinishedTrailer(current);
                    last = current == record._totalTrailerLevels;
                    setDistance = &PlayerDataManager::SetCurrentUserCameraZoomTrailer;
                    break;
                case LevelType::Truck:
                    record.SetLevelsFinishedTruck(current);
                    last = current == record._totalTruckLevels;
                    setDistance = &PlayerDataManager::SetCurrentUserCameraZoomTruck;
                    break;
                case LevelType::Bus:
                    record.SetLevelsFinishedBus(current);
                    last = current == record._totalBusLevels;
                    setDistance = &PlayerDataManager::SetCurrentUserCameraZoomBus;
                    break;
                case LevelType::FreeDrive:
                    break;
            }
        }
        // There is no next level to go to, so the next and back buttons give way to a single menu
        // button.
        if (last) {
            SetShown(_nextButton, false);
            SetShown(_backToMenuButton, false);
            SetShown(_menuButtonOnLastLevel, true);
        }
        // The next attempt of this kind starts the orbit camera where the player left it.
        if (setDistance && _cmd) (record.*setDistance)(_cmd->distance);
    }

    // The last-level flags stay set until the menu shows the car list, so every summary asks.
    if (record._playingLastCarLevel)
        record.UnlockAchievement(AchievementIds::achievement_car_champion);
    if (record._playingLastTrailerLevel)
        record.UnlockAchievement(AchievementIds::achievement_trailer_champion);
    if (record._playingLastTruckLevel)
        record.UnlockAchievement(AchievementIds::achievement_truck_champion);
    if (record._playingLastBusLevel)
        record.UnlockAchievement(AchievementIds::achievement_bus_champion);
    if (record._currentLevel == PARKED_IN_REVERSE_LEVEL)
        record.UnlockAchievement(AchievementIds::achievement_parked_in_reverse);

    UpdateCarefulDriverStreak();

    // Comes after the payout, counters, achievements and streak so that one save holds them all. A
    // change made to the record below this line would have to wait for a later save.
    record.SavePlayerData();
    record.TryCloudSaveAfterMilestone("LevelFinish", false);
}

// ---- final pass of the challenge summary ----

void UIManager::KorvanSummaryFinalPass() {
    PlayerDataManager& record = *_pdM;
    // Each challenge win adds one, so the count can pass the total, which is why the test below
    // uses >=. With 3 finished and a total of 20, reached is 4 and the label reads "4/20".
    const int reached = SaturateToInt(std::int64_t{record.LevelsFinishedKorvan()} + 1);
    record.SetLevelsFinishedKorvan(reached);

    SetText(_coinsCountLabel, N0(record.GetCurrentMoney()));
    SetShown(_coinsCountObject, true);
    if (SFXPlayer* sfx = _sfxPlayer.get()) sfx->PlayClip(CLIP_SUMMARY);

    SetText(_levelLabel_Korvan,
            std::to_string(reached) + "/" + std::to_string(record._totalKorvanLevels));

    _levelFinished = true;
    SetShown(_summaryScreen_Korvan, true);

    if (_levelManager) {
        if (reached >= record._totalKorvanLevels) {
            SetShown(_nextButton_Korvan, false);
            SetShown(_backToMenuButton_Korvan, false);
            SetShown(_menuButtonOnLastLevel_Korvan, true);
            SetShown(_korvancompleted, true);
        }
        if (_cmd) record.SetCurrentUserCameraZoom(_cmd->distance);
    }

    // The pay grows with the run: the fourth win gives 250 * 4 = 1000. The chain adds at most one
    // bonus, and if two bonus levels were equal the lower-numbered one would count. Collisions
    // don't reduce this reward. The sum stays in 64 bits until SaturateToInt.
    std::int64_t reward = std::int64_t{KORVAN_REWARD_PER_LEVEL} * reached;
    if (reached == record._reward_1_Level)
        reward += record._reward_1;
    else if (reached == record._reward_2_Level)
        reward += record._reward_2;
    else if (reached == record._reward_3_Level)
        reward += record._reward_3;
    const int paid = SaturateToInt(reward);
    _finalCashEarned = paid;

    SetText(_cashEarnedCount_Korvan, N0(paid));

    if (paid != 0) {
        SetText(_coinsAddCountLabel, "+ " + N0(paid));
        SetShown(_coinsAddCountObject, true);
        if (engine::Text* label = _coinsAddCountLabel.get()) label->SetColor(_addMoneyColor);
        // The payment on the next line still comes first in effect: AddMoney reads the balance 1.5
        // s later.
        Invoke("AddMoney", COUNT_UP_DELAY, [this] { AddMoney(); });
        record.SetCurrentMoney(true, paid);
    }

    UpdateCarefulDriverStreak();

    record.SavePlayerData();
    record.TryCloudSaveAfterMilestone("LevelFinish", false);
}

void UIManager::UpdateCarefulDriverStreak() {
    PlayerDataManager& record = *_pdM;
    if (_crashedAlready) {
        record._carefulDriverCount = 0;
        return;
    }
    record._carefulDriverCount = SaturateToInt(std::int64_t{record._carefulDriverCount} + 1);
    // The count rises by one at a time, so it meets 5, 15 and 30 exactly and equality is enough. A
    // crash at 14 sets it back to 0, and the next clean win makes it 1. Above 30 nothing more
    // unlocks.
    switch (record._carefulDriverCount) {
        case 5:
            record.UnlockAchievement(AchievementIds::achievement_careful_driver);
            break;
        case 15:
            record.UnlockAchievement(AchievementIds::achievement_smooth_operator);
            break;
        case 30:
            record.UnlockAchievement(AchievementIds::achievement_flawless_maneuverer);
            break;
        default:
            break;
    }
}

// ---- best time ----

void UIManager::SaveBestTimeForThisLevel(float _time) {
    const bool survival = _pdM && _pdM->_survivalMode;
    const auto key = BestTimeKey(survival, LevelTypeOf(*this), _currentLevelId);
    if (!key) return;
    // NaN stands for no stored time: the store never hands out a value that is not finite.
    constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
    float best = engine::PlayerPrefs::GetFloat(*key, kNone);
    // A real run always takes time, so a stored time of zero or less could never be beaten.
    if (best <= 0.0f) {
        engine::Log::Warning("UIManager: the stored best time " + *key +
                             " is not above 0 s; it counts as none.");
        best = kNone;
    }
    // A comparison with NaN is false, so without the isnan test a first time would never be
    // stored. With 42.0 stored, 39.5 replaces it, while 42.0 or 45.0 leaves it alone.
    if (std::isnan(best) || _time < best) engine::PlayerPrefs::SetFloat(*key, _time);
}

// ---- collision penalty ----

float UIManager::GetCollisionCashMultiplier() const {
    // Two collisions give 1 - 0.4 = 0.6. From the sixth on the raw value is below 0, and the clamp
    // keeps the reward from turning negative.
    return std::clamp(1.0f - PENALTY_PER_COLLISION * static_cast<float>(collisionCount), 0.0f,
                      1.0f);
}

int UIManager::ApplyCollisionPenaltyToCash(int baseCash, int& penaltyAmount) {
    const int paid = engine::NumberFormat::RoundHalfToEven(GetCollisionCashMultiplier() *
                                                           static_cast<float>(baseCash));
    // The float product can exceed a large baseCash: without collisions 16777219 becomes 16777220
    // as a float, and the difference of -1 is raised to 0. The subtraction runs in 64 bits so that
    // it can't overflow.
    penaltyAmount = SaturateToInt(std::max<std::int64_t>(0, std::int64_t{baseCash} - paid));
    return paid;
}

void UIManager::UpdateCollisionPenaltySummaryText(int penaltyAmount) {
    SetText(_bestTimeCount, collisionCount <= 0 ? "0" : " -" + N0(penaltyAmount));
}

// ---- second reward ----

void UIManager::WatchAdToClaimX2Reward() {
    // A second press does nothing, so the extra coins are added once. ClaimX2Reward doesn't test
    // the flag itself; a caller that goes around this method has to.
    if (_x2RewardClaimed) return;
    ClaimX2Reward();
}

// Nothing is saved here: the next save of the record keeps the coins.
void UIManager::ClaimX2Reward() {
    _x2RewardClaimed = true;
    SetShown(_x2ButtonBase, false);
    // The final pass already paid the first half, so only _finalCashEarned is added again below.
    // For 300 earned the label reads "600(X2)" while the popup shows "+ 300". The doubling is done
    // in long long because twice a large int would overflow.
    SetText(_cashEarnedCount, N0(2 * static_cast<long long>(_finalCashEarned)) + "(X2)");
    SetText(_coinsAddCountLabel, "+ " + N0(_finalCashEarned));
    SetShown(_coinsAddCountObject, true);
    if (engine::Text* label = _coinsAddCountLabel.get()) label->SetColor(_addMoneyColor);
    Invoke("AddX2Money", COUNT_UP_DELAY, [this] { AddX2Money(); });
    if (_pdM) _pdM->SetCurrentMoney(true, _finalCashEarned);
}

// ---- coin count-up ----

void UIManager::AddMoney() {
    // Both count-ups share one body; the two methods let each delayed call be scheduled under its
    // own name.
    CountUpMoney();
}
void UIManager::AddX2Money() {
    CountUpMoney();
}

// The coins are already in the record: the balance counts up to it while the popup counts down.
void UIManager::CountUpMoney() {
    // Needs the payment to be in the record already. With a balance of 1500 and 300 earned, the
    // label runs from 1200 to 1500 while the popup runs from 300 to 0. The balance is read when
    // the delay ends, not when the call was scheduled.
    const int balance = _pdM ? _pdM->GetCurrentMoney() : 0;
    const int before = SaturateToInt(std::int64_t{balance} - _finalCashEarned);
    engine::Tweens::Int(before, balance, COUNT_UP_TIME, [this](int value) { UpdateCoins(value); })
        .SetEase(engine::Ease::InOutSine)
        .SetTarget(this);
    engine::Tweens::Int(_finalCashEarned, 0, COUNT_UP_TIME,
                        [this](int value) { UpdateCoinsThatAreAdded(value); })
        .SetEase(engine::Ease::InOutSine)
        .SetTarget(this);
    if (SFXPlayer* sfx = _sfxPlayer.get()) sfx->PlayLooped(CLIP_COIN_COUNT);
    Invoke("StopMoneyCountSound", STOP_COUNT_SOUND_DELAY, [this] { StopMoneyCountSound(); });
    Invoke("HideAddMoneyPopup", HIDE_ADD_POPUP_DELAY, [this] { HideAddMoneyPopup(); });
}

void UIManager::UpdateCoins(int _value) {
    SetText(_coinsCountLabel, N0(_value));
}

void UIManager::UpdateCoinsThatAreAdded(int _value) {
    // The popup disappears as its count reaches 0, before HideAddMoneyPopup runs a second later as
    // a fallback.
    if (_value == 0) SetShown(_coinsAddCountObject, false);
    SetText(_coinsAddCountLabel, "+ " + N0(_value));
}

void UIManager::StopMoneyCountSound() {
    // The clip was started with PlayLooped, so it has to be stopped explicitly once the count-up
    // ends.
    if (SFXPlayer* sfx = _sfxPlayer.get()) sfx->StopLoop();
}

void UIManager::HideAddMoneyPopup() {
    SetShown(_coinsAddCountObject, false);
}

}  // namespace velbrook
