// The attempt's analytics events and the new player's pause report.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "game/Scripts/FEAnalytics.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/UIManager.h"

namespace velbrook {

namespace {

// Reports an attempt's milestones through FEAnalytics. Apart from the tutorial event, each sender
// is guarded by its own flag, which nothing here clears, so it reports at most once per UIManager.
// LogLevelStart also stamps _levelStartRealtime, which the first-input and pause reports subtract
// from the current time, so it has to run before them. For new players each sender also writes its
// event name to _lastNewPlayerStep, which OnApplicationPause reports as the last step reached.
// Without _pdM nothing is sent.
constexpr int NEW_PLAYER_LEVELS = 4;

// Serves the events that send first_session as text; level_fail and the pause report send it as a
// number through ZeroOne.
const char* YesNo(bool flag) {
    return flag ? "yes" : "no";
}
std::int64_t ZeroOne(bool flag) {
    return flag ? 1 : 0;
}

/// Nearest whole second, halves to the even neighbour.
std::int64_t RoundedSeconds(double seconds) {
    // nearbyint follows the current rounding mode; in the default one 2.5 becomes 2 and 3.5
    // becomes 4.
    return static_cast<std::int64_t>(std::nearbyint(seconds));
}

}  // namespace

// The two flags are tested before _currentMode, korvan first, so a survival attempt in mode 3
// reports survival, not truck. A mode outside 1 to 5 gives unknown, as does a missing record.
std::string UIManager::GetGameModeName() const {
    if (!_pdM) return "unknown";
    const PlayerDataManager& record = *_pdM;
    if (record._korvanMode) return "korvan";
    if (record._survivalMode) return "survival";
    switch (record._currentMode) {
        case 1:
            return "car";
        case 2:
            return "trailer";
        case 3:
            return "truck";
        case 4:
            return "bus";
        case 5:
            return "free_ride";
        default:
            return "unknown";
    }
}

// A missing record counts as not new, which lets OnApplicationPause use _pdM without a null check
// of its own. With 3 levels finished the player is still new; with 4, only during the first
// session.
bool UIManager::IsNewPlayerAnalytics() const {
    const PlayerDataManager* record = _pdM.get();
    return record &&
           (record->thisIsFirstSession || record->TotalLevelsFinished() < NEW_PLAYER_LEVELS);
}

void UIManager::LogLevelStart() {
    if (_levelStartLogged || !_pdM) return;
    _levelStartLogged = true;
    // Stored as a float, while later readings are doubles. Even 100,000 seconds after startup a
    // float steps by about 0.008, which hardly matters in whole seconds.
    _levelStartRealtime = engine::Time::realtimeSinceStartup();
    const PlayerDataManager& record = *_pdM;
    FEAnalytics::Log("level_start", {{"level_id", std::to_string(record._currentLevel)},
                                     {"game_mode", GetGameModeName()},
                                     {"survival", YesNo(record._survivalMode)},
                                     {"korvan", YesNo(record._korvanMode)},
                                     {"first_session", YesNo(record.thisIsFirstSession)}});
    if (IsNewPlayerAnalytics()) _lastNewPlayerStep = "level_start";
}

void UIManager::LogTutorialStart() {
    if (!_pdM) return;
    const PlayerDataManager& record = *_pdM;
    FEAnalytics::Log("tutorial_start", {{"level_id", std::to_string(record._currentLevel)},
                                        {"game_mode", GetGameModeName()},
                                        {"survival", YesNo(record._survivalMode)},
                                        {"korvan", YesNo(record._korvanMode)},
                                        {"first_session", YesNo(record.thisIsFirstSession)}});
    if (IsNewPlayerAnalytics()) _lastNewPlayerStep = "tutorial_start";
}

void UIManager::LogLevelFirstInput(const std::string& inputType) {
    if (_levelFirstInputLogged || !_pdM) return;
    _levelFirstInputLogged = true;
    const PlayerDataManager& record = *_pdM;
    // Real time since the stamp, whereas completion and failure report the level clock in timer.
    // Until LogLevelStart has run the stamp is 0, so this would count from startup.
    const double since = engine::Time::realtimeSinceStartupAsDouble() - _levelStartRealtime;
    FEAnalytics::Log("level_first_input", {{"level_id", std::to_string(record._currentLevel)},
                                           {"game_mode", GetGameModeName()},
                                           {"input_type", inputType},
                                           {"seconds_from_level_start", RoundedSeconds(since)},
                                           {"first_session", YesNo(record.thisIsFirstSession)}});
    if (IsNewPlayerAnalytics()) _lastNewPlayerStep = "level_first_input";
}

void UIManager::LogLevelComplete(const std::string& source) {
    if (_levelCompleteLogged || !_pdM) return;
    _levelCompleteLogged = true;
    const PlayerDataManager& record = *_pdM;
    FEAnalytics::Log("level_complete", {{"level_id", std::to_string(record._currentLevel)},
                                        {"game_mode", GetGameModeName()},
                                        {"source", source},
                                        {"duration_seconds", RoundedSeconds(timer)},
                                        {"first_session", YesNo(record.thisIsFirstSession)}});
    if (IsNewPlayerAnalytics()) _lastNewPlayerStep = "level_complete";
}

// Sends level_id as a number, where level_complete sends it as text. The parking count goes out in
// every mode, not just survival. Its flag is independent of the completion flag, so neither event
// suppresses the other.
void UIManager::LogLevelFail(const std::string& reason) {
    if (_levelFailLogged || !_pdM) return;
    _levelFailLogged = true;
    const PlayerDataManager& record = *_pdM;
    FEAnalytics::Log("level_fail", {{"level_id", record._currentLevel},
                                    {"mode_id", record._currentMode},
                                    {"game_mode", GetGameModeName()},
                                    {"fail_reason", reason},
                                    {"duration_seconds", RoundedSeconds(timer)},
                                    {"survival_parking_count", _parkingCurrentCount},
                                    {"first_session", ZeroOne(record.thisIsFirstSession)}});
    if (IsNewPlayerAnalytics()) _lastNewPlayerStep = "level_fail";
}

void UIManager::OnApplicationPause(bool paused) {
    // Only going to the background counts; coming back reports nothing.
    if (!paused || _newPlayerPauseLogged || !IsNewPlayerAnalytics()) return;
    _newPlayerPauseLogged = true;
    const PlayerDataManager& record = *_pdM;
    const double since = engine::Time::realtimeSinceStartupAsDouble() - _levelStartRealtime;
    FEAnalytics::Log("new_player_pause_or_quit",
                     {{"last_step", _lastNewPlayerStep},
                      {"level_id", record._currentLevel},
                      {"mode_id", record._currentMode},
                      {"game_mode", GetGameModeName()},
                      {"seconds_from_level_start", RoundedSeconds(since)},
                      {"first_session", ZeroOne(record.thisIsFirstSession)}});
}

}  // namespace velbrook
