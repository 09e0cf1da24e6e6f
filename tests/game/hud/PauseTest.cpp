// Pause, the in-level settings panel, music and engine-sound fades, and the scene buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "game/Scripts/LevelRules.h"
#include "platform/core/Application.h"
#include "platform/core/QualitySettings.h"
#include "platform/feedback/SceneTransition.h"
#include "platform/vehicle/ElectricEngineSoundBridge.h"
#include "tests/game/hud/HudFixture.h"

namespace velbrook::hud_test {
namespace {

// The tests call the HUD's button methods directly and then step time, so a check right after a
// call sees what happens at the press, and a check after a step sees the delayed part. Tests that
// need their own mode or level skip StartPausableAttempt and build the HUD with MakeHud.
class PauseTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // The label checks compare with these English texts. A fatal failure in SetUp keeps the
        // test body from running, so a broken table shows up here and not as a row of wrong
        // labels.
        ASSERT_TRUE(LocalizationTable::Get().LoadFromString(R"({
            "languages": ["English"],
            "texts": {
                "MainMenu_Level": {"English": "LEVEL"},
                "Settings_Off": {"English": "OFF"},
                "Settings_Quality_Low": {"English": "LOW"},
                "Settings_Quality_Ultra": {"English": "ULTRA"}
            }})"));
        // The scene buttons load by name: "MainMenu", or an environment number as text. Each is
        // registered with a scene that creates one marker object, so a load can complete without
        // real content.
        for (const char* scene : {"MainMenu", "1", "2", "3", "4"})
            SceneManager::Register(scene, [] { GameObject::Create("SceneMarker"); });
    }

    /// An attempt with the pause and settings panels, labels and a music source wired in.
    void StartPausableAttempt() {
        // This comes first because the lines below write through `ui` and `controls`.
        StartAttempt();
        ui->_pauseScreen = pauseScreen = Panel("PauseScreen");
        ui->_pauseSettingsScreen = settingsScreen = Panel("PauseSettingsScreen");
        ui->_coinsCountObject = coins = Panel("Coins");
        ui->_coinsCountLabel = coinsLabel = Label("CoinsLabel");
        ui->_qualityValueLabel = qualityLabel = Label("Quality");
        ui->_fpsValueLabel = fpsLabel = Label("Fps");
        ui->_sfxValueLabel = sfxLabel = Label("Sfx");
        ui->_musicValueLabel = musicLabel = Label("Music");
        // The source gets an object of its own because switching music off deactivates the
        // source's whole object.
        GameObject* m = GameObject::Create("Music");
        music = m->AddComponent<AudioSource>();
        music->SetPlayOnAwake(false);
        // 100 s outlast the few seconds that the volume checks step through, so the track doesn't
        // end under them.
        music->SetClip(AudioClip::Create("Track", 100.0f));
        ui->_musicPlayer = music;
        controls->SetActive(true);
        // A fade-in still running after this would overwrite the volume that FadeTest sets next.
        StepSeconds(3.1f);  // past the indicators' delay and the music's fade-in
    }

    /// The HUD's scene-transition player, on its own object.
    SceneTransition* AddTransition() {
        // Kept apart from StartPausableAttempt because not every test wants it: FadeTest presses
        // the scene buttons with no transition wired in.
        auto* t = GameObject::Create("SceneTransition")->AddComponent<SceneTransition>();
        ui->_sceneTransition = t;
        return t;
    }

    // Clears the ground so that a later Saved() means a write made since this call. The backup
    // goes too, leaving no earlier save behind.
    void RemoveSaveFiles() {
        std::filesystem::remove(profileDir() / "qv.dat");
        std::filesystem::remove(profileDir() / "qv.dat.bak");
    }
    bool Saved() const { return std::filesystem::exists(profileDir() / "qv.dat"); }

    // These pointers are null until StartPausableAttempt fills them, so a test that calls MakeHud
    // itself can't use them.
    GameObject* pauseScreen = nullptr;
    GameObject* settingsScreen = nullptr;
    GameObject* coins = nullptr;
    Text* coinsLabel = nullptr;
    Text* qualityLabel = nullptr;
    Text* fpsLabel = nullptr;
    Text* sfxLabel = nullptr;
    Text* musicLabel = nullptr;
    AudioSource* music = nullptr;
};

// ---- pause ----

TEST_F(PauseTest, PauseStopsTheGameATenthLaterAndResumeBringsItBack) {
    StartPausableAttempt();
    // The sensors' beeps: rear and front sources, on while driving.
    GameObject* rearBeeps = Panel("RearBeeps", true);
    GameObject* frontBeeps = Panel("FrontBeeps", true);
    Sensors(vehicle)->_soundSource = rearBeeps;
    Sensors(vehicle)->_soundSourceFront = frontBeeps;
    record->SetCurrentMoney(false, record->GetCurrentMoney());
    record->SetCurrentMoney(true, 12345);
    popup->SetActive(true);
    ASSERT_TRUE(TargetIndicators::visible());
    // The panels, the coin balance and the sounds change within this call, while the game clock
    // stops 0.1 s later. That is why the time scale is still 1 in the last check before the step.
    ui->PauseGame();
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_TRUE(pauseScreen->activeSelf());
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_TRUE(coins->activeSelf());
    EXPECT_EQ(coinsLabel->text(), "12,345");
    EXPECT_FLOAT_EQ(vehicle->soundManager.masterVolume, 0.0f);
    EXPECT_FALSE(rearBeeps->activeSelf());
    EXPECT_FALSE(frontBeeps->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // 0.15 s carries the game past the pause's 0.1 s delay with some frames to spare.
    StepSeconds(0.15f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(TargetIndicators::visible());

    // PauseGame is a toggle. On the way back there is no delay: the time scale and the panels are
    // checked without a step in between.
    ui->PauseGame();  // resume
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(TargetIndicators::visible());
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_FALSE(pauseScreen->activeSelf());
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_FALSE(coins->activeSelf());
    EXPECT_TRUE(rearBeeps->activeSelf());
    EXPECT_TRUE(frontBeeps->activeSelf());
    // The engine sound is the one thing that returns gradually, over 1 s. Its target is the
    // sound-effects level divided by 5, so level 4 would end at 0.8.
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(vehicle->soundManager.masterVolume, record->GetGameSettings(SFX_LEVEL) / 5.0f);
}

// In-out sine: half way at half time, still short of the end at nine tenths.
enum class Fade { EngineInOnResume, MusicOutAtTheMenuButton, MusicOutAtRestart };

// `seconds` is the full length of the fade, and `from` and `to` are volumes. The test derives its
// three sample points from them, so a new row needs no further numbers.
struct FadeCase {
    const char* name;
    Fade fade;
    float seconds;
    float from;
    float to;
};

void PrintTo(const FadeCase& c, std::ostream* os) {
    *os << c.name;
}

class FadeTest : public PauseTest, public testing::WithParamInterface<FadeCase> {};

TEST_P(FadeTest, TakesItsTimeWithInOutSine) {
    const FadeCase& c = GetParam();
    // Level 4 of 5 gives the 0.8 that the EngineInOnResume row expects as its end value.
    record->ChangeGameSettings(SFX_LEVEL, 4);
    StartPausableAttempt();
    // Reads whichever volume the row is about: the music by default, replaced by the engine's
    // master volume in the resume case. The checks at the end are then the same for all rows.
    std::function<float()> value = [this] { return music->volume(); };
    // `from` is written to the music only. The engine starts from 0 because the pause has silenced
    // it.
    music->SetVolume(c.from);
    switch (c.fade) {
        case Fade::EngineInOnResume:
            ui->PauseGame();
            StepSeconds(0.15f);
            ui->PauseGame();
            value = [this] { return vehicle->soundManager.masterVolume; };
            break;
        case Fade::MusicOutAtTheMenuButton:
            ui->GoToMainMenu();
            break;
        case Fade::MusicOutAtRestart:
            ui->RestartLevel();
            break;
    }
    StepSeconds(c.seconds * 0.5f);
    // The curve is symmetric, so half the time gives half the change: the music going from 0.5 to
    // 0 in 2 s is near 0.25 after 1 s.
    EXPECT_NEAR(value(), (c.from + c.to) * 0.5f, 0.02f);
    StepSeconds(c.seconds * 0.4f);
    // At nine tenths the in-out sine has covered (1 - cos(0.9 * pi)) / 2, about 0.976 of the way.
    // What is left is about 0.012 for the music and 0.020 for the engine, both above the 0.005
    // limit, so a fade that finishes early fails here.
    EXPECT_GT(std::fabs(value() - c.to), 0.005f) << "not over yet";
    // The additional 0.05 s covers frames that don't add up exactly to the fade's length.
    StepSeconds(c.seconds * 0.1f + 0.05f);
    EXPECT_FLOAT_EQ(value(), c.to);
}

INSTANTIATE_TEST_SUITE_P(
    Fades, FadeTest,
    testing::Values(FadeCase{"EngineInOnResume", Fade::EngineInOnResume, 1.0f, 0.0f, 0.8f},
                    FadeCase{"MusicOutAtTheMenuButton", Fade::MusicOutAtTheMenuButton, 2.0f, 0.5f,
                             0.0f},
                    FadeCase{"MusicOutAtRestart", Fade::MusicOutAtRestart, 2.0f, 0.5f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The attempt ends inside the pause's 0.1 s: the end screen stays live, and the pause's own
// coin balance goes with its panel unless the summary shows the balance itself.
struct EndInThePauseCase {
    // Also serves as the test's name, so it must be unique and consist of letters and digits.
    const char* end;
    bool won;
};
void PrintTo(const EndInThePauseCase& c, std::ostream* os) {
    *os << c.end;
}

class EndInThePauseTest : public PauseTest,
                          public testing::WithParamInterface<EndInThePauseCase> {};

TEST_P(EndInThePauseTest, LeavesTheEndScreenLiveAndItsOwnCoinsOnly) {
    const EndInThePauseCase& c = GetParam();
    StartPausableAttempt();
    if (c.won) {
        ui->StartCountdown();
        // Stops just short of the countdown's end. The win then falls into the 0.1 s between the
        // pause press and the stop of the clock; with a much shorter wait the clock would stop
        // first and no win would come.
        StepSeconds(1.75f);
    }
    ui->PauseGame();
    // Proves that the pause did show the balance, without which finding it hidden later would mean
    // nothing.
    ASSERT_TRUE(coins->activeSelf());
    // Called with no step after PauseGame, so the pause's delayed stop is still pending when the
    // attempt ends.
    if (!c.won) ui->ShowLevelFailedScreen(true, false);  // a fail zone
    StepSeconds(0.2f);
    ASSERT_TRUE(ui->_levelFinished);
    // By now the 0.1 s are over. The pending stop must have been dropped, or the end screen would
    // stand still with the time scale at 0.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(pauseScreen->activeSelf());
    EXPECT_EQ(failedScreen->activeSelf(), !c.won);
    EXPECT_EQ(summary->activeSelf(), c.won);
    EXPECT_EQ(coins->activeSelf(), c.won) << "the summary's balance, or none over the fail screen";
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_FALSE(controls->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Ends, EndInThePauseTest,
                         testing::Values(EndInThePauseCase{"AFailZone", false},
                                         EndInThePauseCase{"TheCountdownsWin", true}),
                         [](const testing::TestParamInfo<EndInThePauseCase>& info) {
                             return std::string(info.param.end);
                         });

TEST_F(PauseTest, TheEngineSoundFadeInStopsWithTheSound) {
    StartPausableAttempt();
    auto* pack = GameObject::Create("ElectricSound")->AddComponent<ElectricEngineSoundBridge>();
    // With a sound pack attached, silence means more than volume 0: the pack's object is expected
    // to be inactive during a pause and active again once the engine fades in.
    vehicle->soundManager._electricVehicleSoundPack = pack;
    ui->PauseGame();
    StepSeconds(0.15f);
    ui->PauseGame();  // resume: the engine fades in over 1 s
    // 0.3 s into a fade of 1 s, so the volume has left 0 but the fade is far from done when the
    // next pause comes.
    StepSeconds(0.3f);
    EXPECT_GT(vehicle->soundManager.masterVolume, 0.0f);
    EXPECT_TRUE(pack->gameObject()->activeSelf());
    ui->PauseGame();  // paused again mid-fade
    EXPECT_FALSE(pack->gameObject()->activeSelf());
    // A fade that survived the second pause would lift the volume off 0 or wake the pack again,
    // and this step gives it time to show.
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(vehicle->soundManager.masterVolume, 0.0f);
    EXPECT_FALSE(pack->gameObject()->activeSelf());
}

// The setting takes effect on the engine through the resume's fade, whose target here is 0 / 5 =
// 0. Before the first pause the master volume is still the vehicle's own 1.
TEST_F(PauseTest, WithSoundEffectsOffTheEngineStaysSilent) {
    record->ChangeGameSettings(SFX_LEVEL, 0);
    StartPausableAttempt();
    EXPECT_FLOAT_EQ(vehicle->soundManager.masterVolume, 1.0f);  // as the vehicle set it
    ui->PauseGame();
    StepSeconds(0.15f);
    ui->PauseGame();
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(vehicle->soundManager.masterVolume, 0.0f);
}

// ---- settings panel ----

TEST_F(PauseTest, TheSettingsPanelShowsTheCellsAndSavesOnceAfterAChange) {
    record->ChangeGameSettings(2, 3);
    record->ChangeGameSettings(SFX_LEVEL, 0);
    record->ChangeGameSettings(MUSIC_LEVEL, 2);
    // The frame-rate label is expected to show the application's current rate: the test sets that
    // rate and leaves the frame-rate cell alone.
    Application::SetTargetFrameRate(120);
    StartPausableAttempt();
    ui->PauseGame();
    // Done after the attempt has started and been paused, so a file written by either of them
    // can't pass for a save by the panel.
    RemoveSaveFiles();

    ui->TogglePauseSettings();
    EXPECT_TRUE(settingsScreen->activeSelf());
    EXPECT_FALSE(pauseScreen->activeSelf());
    EXPECT_EQ(qualityLabel->text(), "ULTRA");
    EXPECT_EQ(fpsLabel->text(), "120");
    EXPECT_EQ(sfxLabel->text(), "OFF");
    EXPECT_EQ(musicLabel->text(), "2");
    ui->TogglePauseSettings();
    EXPECT_FALSE(settingsScreen->activeSelf());
    EXPECT_TRUE(pauseScreen->activeSelf());
    EXPECT_FALSE(Saved());  // nothing changed

    ui->TogglePauseSettings();
    // Two steps take the level from off to 1 and 2 without touching the disk. The save waits until
    // the panel closes, so a run of presses costs one write.
    ui->SettingsChangeSFX(1);
    ui->SettingsChangeSFX(1);
    EXPECT_FALSE(Saved());
    ui->TogglePauseSettings();
    EXPECT_TRUE(Saved());
    RemoveSaveFiles();
    // Opening and closing again with no change must not write: the save has to clear the mark left
    // by the earlier change.
    ui->TogglePauseSettings();
    ui->TogglePauseSettings();
    EXPECT_FALSE(Saved());  // once
}

// `from` and `to` are the option numbers stored in the record's cell, not the values shown.
// Fps60Up goes from option 0 to option 2, which on screen is 60 to 120.
struct StepCase {
    const char* name;
    int cell;
    int from;
    int step;
    int to;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class StepperTest : public PauseTest, public testing::WithParamInterface<StepCase> {};

TEST_P(StepperTest, WrapsAtBothEnds) {
    const StepCase& c = GetParam();
    record->ChangeGameSettings(c.cell, c.from);
    StartPausableAttempt();
    ui->TogglePauseSettings();
    // Cell 2 holds the quality, 3 the frame rate, 4 the sound effects and 5 the music; each has
    // its own button method.
    switch (c.cell) {
        case 2:
            ui->SettingsChangeQuality(c.step);
            break;
        case 3:
            ui->SettingsChangeFPS(c.step);
            break;
        case 4:
            ui->SettingsChangeSFX(c.step);
            break;
        case 5:
            ui->SettingsChangeMusic(c.step);
            break;
    }
    EXPECT_EQ(record->GetGameSettings(c.cell), c.to);
    if (c.cell == 2) {
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.to);
    }
    if (c.cell == 3) {
        // Indexed by option number, and not in ascending order: option 0 is 60 and option 1 is 30.
        // The buttons follow the rates rather than the numbers, so one step up from 30 goes from
        // option 1 to 0, and one step up from 144 goes from option 3 to 1.
        static constexpr int kRates[] = {60, 30, 120, 144};
        EXPECT_EQ(Application::targetFrameRate(), kRates[c.to]);
        EXPECT_EQ(fpsLabel->text(), std::to_string(kRates[c.to]));
    }
    // The panel is still open, so the change is marked but not yet saved.
    EXPECT_TRUE(ui->_settingsAreDirty);
}

INSTANTIATE_TEST_SUITE_P(
    Steppers, StepperTest,
    testing::Values(StepCase{"QualityLowDownIsUltra", 2, 0, -1, 3},
                    StepCase{"QualityUltraUpIsLow", 2, 3, 1, 0}, StepCase{"QualityUp", 2, 1, 1, 2},
                    // 30, 60, 120, 144 over options 1, 0, 2, 3
                    StepCase{"Fps60Up", 3, 0, 1, 2}, StepCase{"Fps30Up", 3, 1, 1, 0},
                    StepCase{"Fps120Up", 3, 2, 1, 3}, StepCase{"Fps144UpIs30", 3, 3, 1, 1},
                    StepCase{"Fps60Down", 3, 0, -1, 1}, StepCase{"Fps30DownIs144", 3, 1, -1, 3},
                    StepCase{"Fps120Down", 3, 2, -1, 0}, StepCase{"Fps144Down", 3, 3, -1, 2},
                    StepCase{"SfxTopUpIsOff", 4, 5, 1, 0}, StepCase{"SfxOffDownIsTop", 4, 0, -1, 5},
                    StepCase{"MusicTopUpIsOff", 5, 5, 1, 0},
                    StepCase{"MusicOffDownIsTop", 5, 0, -1, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PauseTest, SoundEffectsSteppedOffHideThePlayerAndShowOff) {
    record->ChangeGameSettings(SFX_LEVEL, 5);
    StartPausableAttempt();
    ui->TogglePauseSettings();
    // One up from the top level 5 wraps to 0, which is off.
    ui->SettingsChangeSFX(1);
    // Off deactivates the player's object instead of just setting a volume, so the next step up
    // has to activate it again, as checked below.
    EXPECT_FALSE(sfx->gameObject()->activeSelf());
    EXPECT_EQ(sfxLabel->text(), "OFF");
    ui->SettingsChangeSFX(1);
    EXPECT_TRUE(sfx->gameObject()->activeSelf());
    EXPECT_EQ(sfxLabel->text(), "1");
}

TEST_F(PauseTest, MusicSteppedOnWhilePausedFadesOverThreeSecondsOnceTheGameRuns) {
    record->ChangeGameSettings(MUSIC_LEVEL, 1);
    StartPausableAttempt();
    ui->PauseGame();
    StepSeconds(0.15f);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    ui->TogglePauseSettings();
    // Level 1 goes down to 0. Switching off has no fade and works while the game clock is stopped.
    ui->SettingsChangeMusic(-1);  // off at once
    EXPECT_FALSE(music->gameObject()->activeSelf());
    // Gives the coming fade a known start, so that a volume above 0 can only come from the fade
    // itself.
    music->SetVolume(0.0f);
    ui->SettingsChangeMusic(-1);  // 0 down: 5
    EXPECT_TRUE(music->gameObject()->activeSelf());
    EXPECT_TRUE(music->isPlaying());
    // The fade runs on game time: 2 s of steps at time scale 0 leave it where it began.
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(music->volume(), 0.0f);  // game time stands still
    ui->TogglePauseSettings();
    ui->PauseGame();
    // Half of the 3 s, so the volume should be somewhere around half of the final 0.5. The bounds
    // are wide because the exact curve isn't what is tested here.
    StepSeconds(1.5f);
    EXPECT_GT(music->volume(), 0.1f);
    EXPECT_LT(music->volume(), 0.4f);
    // 3.1 s of running time in total, just past the end of the fade. Music level 5 corresponds to
    // a volume of 0.5.
    StepSeconds(1.6f);
    EXPECT_FLOAT_EQ(music->volume(), 0.5f);
}

// ---- scene buttons ----

TEST_F(PauseTest, MainMenuFromThePauseKeepsTheLevelStillAndTheMenuRunsAtFullSpeed) {
    StartPausableAttempt();
    AddTransition();
    ui->PauseGame();
    StepSeconds(0.15f);
    ui->GoToMainMenu();
    Step();
    EXPECT_EQ(Time::timeScale(), 0.0f);  // under the fade
    // The transition has to make progress although the game clock is at 0. The limit of 600 turns
    // a transition that never finishes into a failure instead of an endless loop.
    ASSERT_TRUE(StepUntil([] { return SceneManager::GetActiveScene().name() == "MainMenu"; }, 600));
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

enum class SceneButton { Restart, NextLevel, MainMenu };

// `timeScale` is the value expected directly after the press, not the one in the next scene.
struct PausedPressCase {
    const char* name;
    SceneButton button;
    float timeScale;
};

void PrintTo(const PausedPressCase& c, std::ostream* os) {
    *os << c.name;
}

class PausedPressTest : public PauseTest, public testing::WithParamInterface<PausedPressCase> {};

// Restart and next level run again at once; the menu button leaves the level still.
TEST_P(PausedPressTest, SetsTheTimeScaleAtThePress) {
    const PausedPressCase& c = GetParam();
    StartPausableAttempt();
    AddTransition();
    ui->PauseGame();
    StepSeconds(0.15f);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    switch (c.button) {
        case SceneButton::Restart:
            ui->RestartLevel();
            break;
        case SceneButton::NextLevel:
            ui->NextLevel();
            break;
        case SceneButton::MainMenu:
            ui->GoToMainMenu();
            break;
    }
    // Read without a step, so the value can only come from the press itself and not from a scene
    // that has loaded since.
    EXPECT_EQ(Time::timeScale(), c.timeScale);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PausedPressTest,
                         testing::Values(PausedPressCase{"Restart", SceneButton::Restart, 1.0f},
                                         PausedPressCase{"NextLevel", SceneButton::NextLevel, 1.0f},
                                         PausedPressCase{"MainMenu", SceneButton::MainMenu, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PauseTest, AResumeDuringARestartsFadeStillEndsAtFullSpeed) {
    // RestartLevel reloads the active scene by its name, so a numbered scene must be active first.
    SceneManager::LoadScene("1");
    Step();  // the load completes on the next frame
    StartPausableAttempt();
    // A Ref turns false once its object is destroyed, which happens when the old scene goes. The
    // wait below depends on that; a plain pointer would dangle.
    Ref<SceneTransition> transition = AddTransition();
    ui->RestartLevel();
    EXPECT_EQ(transition->destinationScene, "1");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The restart has set the game running again, so this toggle pauses it instead of resuming,
    // and 0.1 s later the clock stops under the fade.
    ui->PauseGame();  // a Resume press that lands as a pause
    StepSeconds(0.15f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // The scene is called "1" before and after the restart, so its name can't tell when the load
    // is done; the end of the old transition can.
    ASSERT_TRUE(StepUntil([&] { return !transition; }, 600));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "1");
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(PauseTest, SceneButtonsDoNothingWhileTheTransitionPlays) {
    record->_currentLevel = 7;
    record->_totalCarLevels = 70;
    StartPausableAttempt();
    SceneTransition* transition = AddTransition();
    ui->NextLevel();
    ASSERT_TRUE(transition->IsPlaying());
    // Each of these presses would leave a trace if it got through: a second NextLevel would make
    // the level 9, and the menu button would change the destination to "MainMenu".
    ui->NextLevel();
    ui->RestartLevel();
    ui->GoToMainMenu();
    EXPECT_EQ(record->_currentLevel, 8);
    EXPECT_EQ(transition->destinationScene, "1");
}

// `expectMode` is separate from `mode` because survival can change it: level 9 in mode 1 is
// followed by level 10 in mode 2. `expectLastFlag` is true where the new level equals its mode's
// total, as with car level 150 of 150.
struct NextCase {
    const char* name;
    int mode;
    bool survival;
    int level;
    int expectLevel;
    int expectMode;
    const char* expectScene;
    bool expectLastFlag;
};

void PrintTo(const NextCase& c, std::ostream* os) {
    *os << c.name;
}

class NextLevelTest : public PauseTest, public testing::WithParamInterface<NextCase> {};

TEST_P(NextLevelTest, PicksTheLevelAndItsEnvironment) {
    const NextCase& c = GetParam();
    record->_currentMode = c.mode;
    record->_survivalMode = c.survival;
    record->_currentLevel = c.level;
    record->_totalCarLevels = 150;
    record->_totalTrailerLevels = 60;
    record->_totalTruckLevels = 30;
    record->_totalBusLevels = 26;
    LevelManager* lm = MakeLevelManager();
    MakeHud();
    Step();
    ui->_levelManager = lm;  // as the pick-up sets it
    SceneTransition* transition = AddTransition();
    // Stands in for a press from the pause panel; NextLevel has to bring the clock back to 1.
    Time::SetTimeScale(0.0f);
    ui->NextLevel();
    EXPECT_EQ(record->_currentLevel, c.expectLevel);
    EXPECT_EQ(record->_currentMode, c.expectMode);
    EXPECT_EQ(record->_survivalMode, c.survival);
    EXPECT_EQ(transition->destinationScene, c.expectScene);
    EXPECT_TRUE(transition->IsPlaying());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The four flags are joined, so a row tells whether one of them is set but not which.
    const bool last = record->_playingLastCarLevel || record->_playingLastTrailerLevel ||
                      record->_playingLastTruckLevel || record->_playingLastBusLevel;
    EXPECT_EQ(last, c.expectLastFlag);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, NextLevelTest,
    testing::Values(NextCase{"Car70To71InEnvironment2", 1, false, 70, 71, 1, "2", false},
                    NextCase{"Car149ToTheLast", 1, false, 149, 150, 1, "4", true},
                    NextCase{"Trailer50To51InEnvironment3", 2, false, 50, 51, 2, "3", false},
                    NextCase{"Truck29ToTheLast", 3, false, 29, 30, 3, "3", true},
                    NextCase{"Bus25To26InEnvironment2", 4, false, 25, 26, 4, "2", true},
                    NextCase{"Survival9ToMode2", 1, true, 9, 10, 2, "1", false},
                    NextCase{"Survival13To14", 2, true, 13, 14, 2, "3", false}),
    [](const auto& info) { return std::string(info.param.name); });

// In mode 5 the press must change nothing: the level stays 2, no transition starts, and exactly
// one error is logged.
TEST_F(PauseTest, FreeDriveHasNoNextLevel) {
    record->_currentMode = 5;
    record->_currentLevel = 2;
    LevelManager* lm = MakeLevelManager();
    MakeHud();
    Step();
    ui->_levelManager = lm;
    SceneTransition* transition = AddTransition();
    ui->NextLevel();
    EXPECT_EQ(record->_currentLevel, 2);
    EXPECT_FALSE(transition->IsPlaying());
    EXPECT_EQ(ErrorCount(), 1);
}

TEST_F(PauseTest, TheChallengeDrawsItsNextLevelAsTheMenuDoesWithoutClickOrMusicFade) {
    record->_korvanMode = true;
    record->_korvanTutorialDisplayedThisSession = true;
    // 45 finished levels select the band that limits the draw; the same number goes to
    // KorvanLevelBands below and has to match.
    record->SetLevelsFinishedKorvan(45);
    MakeLevelManager();
    MakeHud();
    Step();
    StepSeconds(3.1f);  // clicks would be heard now
    GameObject* m = GameObject::Create("Music");
    // Hides the fixture's `music`, which is null here. As a Ref it also lets the test make sure
    // that the source still exists before its volume is read.
    Ref<AudioSource> music = m->AddComponent<AudioSource>();
    music->SetVolume(0.5f);
    ui->_musicPlayer = music;
    // Clicks may have been logged before the press, so the check compares with this count and not
    // with zero.
    const int clicks = AudioLog::Current().Count("clip0");
    SceneTransition* transition = AddTransition();
    ui->NextLevel();
    EXPECT_EQ(AudioLog::Current().Count("clip0"), clicks) << "no click";
    // Long enough to expose a fade: the 2 s one of the other buttons would have brought 0.5 down
    // to about 0.45 by now.
    StepSeconds(0.4f);  // still under the transition's fade
    ASSERT_TRUE(music);
    EXPECT_FLOAT_EQ(music->volume(), 0.5f) << "no music fade";
    const KorvanBand& band = KorvanLevelBands(45, record->_totalKorvanLevels);
    const int level = record->_currentLevel;
    const int mode = record->_currentMode;
    // The draw may give either mode and a range of levels, so the test checks membership instead
    // of one result. The upper limits are exclusive: `carMax` and `trailerMax` themselves are
    // never valid.
    ASSERT_TRUE(mode == 1 || mode == 2);
    if (mode == 1) {
        EXPECT_GE(level, band.carMin);
        EXPECT_LT(level, band.carMax);
    } else {
        EXPECT_GE(level, band.trailerMin);
        EXPECT_LT(level, band.trailerMax);
    }
    // The scene has to fit the level actually drawn, so it is worked out from the record after the
    // press.
    EXPECT_EQ(transition->destinationScene, std::to_string(EnvironmentOfLevel(mode, level)));
    EXPECT_TRUE(record->_korvanMode);
}

TEST_F(PauseTest, TheDebugPanelToggles) {
    StartPausableAttempt();
    // The panel starts closed, so the first toggle opens it and the second closes it.
    ui->_debugScreen = Panel("Debug");
    ui->ToggleDebugMenu();
    EXPECT_TRUE(ui->_debugScreen->activeSelf());
    ui->ToggleDebugMenu();
    EXPECT_FALSE(ui->_debugScreen->activeSelf());
}

}  // namespace
}  // namespace velbrook::hud_test
