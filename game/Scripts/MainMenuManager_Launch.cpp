// Level launch from the lists, the free-drive tiles and the challenge tile.
#include <charconv>

#include "game/Scripts/LevelRules.h"
#include "game/Scripts/MainMenuManager.h"
#include "game/Scripts/PlayerDataManager.h"
#include "platform/feedback/SceneTransition.h"
#include "platform/ui/EventSystem.h"

namespace velbrook {

namespace {

// Highest tile number that LoadSceneFreeDrive accepts; the tiles count from 1.
constexpr int FREE_DRIVE_ENVIRONMENTS = 4;

/// The pressed button's name as a decimal number; 0 when it is not one.
int SelectedNumber(std::string& name) {
    // The name is also handed back through the parameter, so LaunchLevelNumber can log it when it
    // is no level.
    engine::GameObject* selected = engine::EventSystem::current().currentSelectedGameObject();
    name = selected ? selected->name() : std::string();
    int n = 0;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, n);
    // The whole name has to be the number: "12" gives 12, while "12a", an empty name and a value
    // too large for an int give 0.
    return ec == std::errc() && ptr == end ? n : 0;
}

}  // namespace

bool MainMenuManager::BeginLaunch() {
    // The transition fixed its destination when it started: a second launch must not write
    // another level into the record while the first one loads.
    if (_sceneTransition && _sceneTransition->IsPlaying()) return false;
    if (!_pdM) return false;
    PlayClick();
    DisableMusic();  // the launch does not wait for the fade
    // Garage picks raise this flag without saving, so they are written out here before the scene
    // changes.
    if (_settingsAreDirty) _pdM->SavePlayerData();
    return true;
}

// The pressed button must be the selected object and carry its bare level number as name. 0 can
// stand for failure because levels count from 1.
int MainMenuManager::LaunchLevelNumber(int count, const char* list) {
    std::string name;
    const int n = SelectedNumber(name);
    if (n >= 1 && n <= count) return n;
    engine::Log::Error("Level button '" + name + "' is not a level of the " + list + " list (1 to " +
                       std::to_string(count) + "); nothing launched.");
    return 0;
}

void MainMenuManager::PlayTransitionTo(int enviro) {
    if (!_sceneTransition) return;
    // Scenes are named by environment number, so 3 leads to scene "3". The name must be set before
    // Play, which fixes the destination.
    _sceneTransition->destinationScene = std::to_string(enviro);
    if (!_sceneTransition->IsPlaying()) _sceneTransition->Play();
}

void MainMenuManager::LaunchListLevel(int mode, int count, bool& lastLevelFlag, const char* list) {
    // Checked here as well as in BeginLaunch, so that a late press returns before a button name is
    // read and perhaps logged as an error.
    if (_sceneTransition && _sceneTransition->IsPlaying()) return;
    const int n = LaunchLevelNumber(count, list);
    // The number comes first: BeginLaunch plays the click, stops the music and may save, none of
    // which should happen for a button that is no level.
    if (n == 0 || !BeginLaunch()) return;
    PlayerDataManager& record = *_pdM;
    // Only raised here; UpdateLevelButtons lowers it again.
    if (n == count) lastLevelFlag = true;
    record._currentLevel = n;
    record._currentEnviro = EnvironmentOfLevel(mode, n);
    record._currentMode = mode;
    PlayTransitionTo(record._currentEnviro);
}

void MainMenuManager::LoadScene() {
    if (_pdM) LaunchListLevel(1, _totalCarLevels, _pdM->_playingLastCarLevel, "car");
}

void MainMenuManager::LoadSceneTrailer() {
    if (_pdM) LaunchListLevel(2, _totalTrailerLevels, _pdM->_playingLastTrailerLevel, "trailer");
}

void MainMenuManager::LoadSceneTruck() {
    if (_pdM) LaunchListLevel(3, _totalTruckLevels, _pdM->_playingLastTruckLevel, "truck");
}

void MainMenuManager::LoadSceneBus() {
    if (_pdM) LaunchListLevel(4, _totalBusLevels, _pdM->_playingLastBusLevel, "bus");
}

void MainMenuManager::LoadSceneFreeDrive() {
    if (_sceneTransition && _sceneTransition->IsPlaying()) return;
    const int n = LaunchLevelNumber(FREE_DRIVE_ENVIRONMENTS, "free-drive");
    if (n == 0 || !BeginLaunch()) return;
    _pdM->_currentMode = 5;
    _pdM->_currentLevel = n;
    // The tile's number is its environment.
    PlayTransitionTo(n);
}

void MainMenuManager::LoadSceneSurvival() {
    if (_sceneTransition && _sceneTransition->IsPlaying()) return;
    const int n = LaunchLevelNumber(_totalSurvivalLevels, "survival");
    if (n == 0 || !BeginLaunch()) return;
    PlayerDataManager& record = *_pdM;
    // Needed beside _currentMode, which receives the mode of the level's place and so does not
    // tell a survival run apart.
    record._survivalMode = true;
    record._currentLevel = n;
    const SurvivalLevelPlace place = SurvivalLevelOf(n);
    record._currentMode = place.mode;
    record._currentEnviro = place.enviro;
    PlayTransitionTo(place.enviro);
}

// No button name is read: DrawKorvanLevel picks level, environment and mode from the count
// finished so far and the random source passed to it.
void MainMenuManager::LoadSceneKorvanMode() {
    if (!BeginLaunch()) return;
    PlayerDataManager& record = *_pdM;
    record._korvanMode = true;
    const KorvanLevel drawn = DrawKorvanLevel(record.LevelsFinishedKorvan(), _totalKorvanLevels,
                                              [](int min, int max) { return engine::Random::Range(min, max); });
    record._currentLevel = drawn.level;
    record._currentEnviro = drawn.enviro;
    record._currentMode = drawn.mode;
    PlayTransitionTo(drawn.enviro);
}

void MainMenuManager::KorvanRestartChallenge() {
    // BeginLaunch would stop the launch too, but only after the count had been wiped.
    if (_sceneTransition && _sceneTransition->IsPlaying()) return;
    if (!_pdM) return;
    // Reset before the launch, because the draw in LoadSceneKorvanMode starts from this count.
    _pdM->SetLevelsFinishedKorvan(0);
    _pdM->SavePlayerData();
    LoadSceneKorvanMode();
}

}  // namespace velbrook
