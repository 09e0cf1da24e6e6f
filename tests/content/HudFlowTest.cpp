// The HUD's pause, settings and scene buttons and the trailer hitch, through the real scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "content/scenes/HudScene.h"
#include "game/Scripts/PlayerDataManager.h"
#include "game/Scripts/Small/MusicPlayer.h"
#include "game/Scripts/Small/ParkingSensorBase.h"
#include "game/Scripts/Small/SFXPlayer.h"
#include "game/Scripts/UIManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/OrbitCameraRig.h"
#include "platform/vehicle/TrailerHitch.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/content/ContentFixture.h"

using namespace engine;
using velbrook::UIManager;
using velbrook::content::HudScene;

namespace content_test {
namespace {

// Shared helpers for tests that start a level from the menu, work the HUD and then read the saved
// record, the scene manager or the audio. The tests count 60 steps to a second, so a 900-step
// limit is a 15 second wait.
class HudFlowTest : public ContentFixture {
protected:
    // Looked up afresh on each call, so no test holds a pointer to the record across a scene load
    // or a fresh engine.
    static velbrook::PlayerDataManager& Record() {
        return *velbrook::Singleton<velbrook::PlayerDataManager>::Instance();
    }
    // A null reference counts as not shown, so an EXPECT_FALSE on this also passes when the HUD
    // has no such object.
    static bool Shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }
    /// Presses the HUD button at `path` under the canvas.
    static void Press(const std::string& path) {
        // The ASSERTs need a void function and return only from Press itself: after a failed press
        // the calling test still runs on to its next line.
        GameObject* go = GameObject::Find("Canvas/" + path);
        ASSERT_NE(go, nullptr) << path;
        ASSERT_TRUE(go->GetComponent<Button>()->Press()) << path;
    }
    // The raw contents of the save file, for comparing one moment with another. A file that can't
    // be opened gives an empty vector, which still differs from the first real save.
    std::vector<char> SaveBytes() const {
        std::ifstream in(dataDir / "qv.dat", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::string ActiveScene() { return SceneManager::GetActiveScene().name(); }
    /// The level totals, as the menu sets them from its level lists.
    static void SetLevelTotals() {
        auto& r = Record();
        r._totalCarLevels = 150;
        r._totalTrailerLevels = 100;
        r._totalTruckLevels = 50;
        r._totalBusLevels = 50;
        r._totalSurvivalLevels = 18;
    }
    /// Waits for the HUD of the next attempt, once the loading screen has gone.
    /// `transition` is the one that plays, kept as it goes across the load.
    UIManager* NextHud(const Ref<SceneTransition>& transition) {
        // The old HUD may still be up when the wait begins, so a HUD alone proves nothing. The
        // transition's reference turning false marks the end of the load, and the vehicle
        // controller shows the new HUD has been set up. A timeout is a non-fatal failure and may
        // return null, so callers assert on the result.
        EXPECT_TRUE(StepUntil(
            [&] {
                UIManager* now = Hud();
                return !transition && now && now->_currentVehicleController;
            },
            900));
        return Hud();
    }
};

TEST_F(HudFlowTest, PauseSettingsMusicBackResumeThenRestartReloadsTheLevelAtFullSpeed) {
    UIManager* ui = PlayFromMenu(1, 1, 1);
    ASSERT_NE(ui, nullptr);
    const int music = Record().GetGameSettings(5);

    Press("IngameControls/TopBar/PauseButton");
    // Time is given for the pause to bring the time scale down to 0 before it is read.
    StepSeconds(0.2f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(Shown(ui->_pauseScreen));
    // Taken after the pause and before the settings open, so a difference later comes from the
    // visit to the settings.
    const std::vector<char> before = SaveBytes();
    Press("PauseScreen/SettingsButton");
    EXPECT_TRUE(Shown(ui->_pauseSettingsScreen));
    Press("PauseSettingsScreen/Music/UpButton");
    // The setting runs from 0 to 5 and wraps: 3 goes to 4, and 5 goes back to 0.
    EXPECT_EQ(Record().GetGameSettings(5), music == 5 ? 0 : music + 1);
    Press("PauseSettingsScreen/BackButton");
    const std::vector<char> saved = SaveBytes();
    EXPECT_NE(saved, before) << "the change was saved";
    // A second visit that changes nothing must leave the file byte for byte as the first one left
    // it.
    Press("PauseScreen/SettingsButton");
    Press("PauseSettingsScreen/BackButton");
    EXPECT_EQ(SaveBytes(), saved) << "saved once";
    Press("PauseScreen/ResumeButton");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(Shown(ui->_ingameControls));
    EXPECT_FALSE(Shown(ui->_backdropOverlay));

    // Pause again; restart from the pause panel.
    Press("IngameControls/TopBar/PauseButton");
    StepSeconds(0.2f);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    // Fetched before the press, while this HUD is still there to ask. After the reload the test
    // reads only the new HUD.
    Ref<SceneTransition> transition = ui->_sceneTransition;
    Press("PauseScreen/RestartButton");
    UIManager* again = NextHud(transition);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ActiveScene(), "1");
    EXPECT_EQ(Record()._currentLevel, 1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // Two scenes are loaded together: "1" is the active one, and the level's own content sits in
    // Level_1_1 beside it.
    EXPECT_TRUE(SceneManager::GetSceneByName("Level_1_1").isLoaded());
    EXPECT_EQ(UnexpectedErrors(), std::vector<std::string>{}) << Joined(UnexpectedErrors());
}

// Two fades on one source fight: the level's music must rise once to a tenth of its level,
// and off must stay silent from the load on.
TEST_F(HudFlowTest, TheLevelMusicRisesOnceToATenthOfTheLevelAndOffStaysSilentFromTheLoadOn) {
    // A music setting and the volume its fade must end on, a tenth of the setting: 3 gives 0.3.
    struct Case {
        int level;
        float settled;
    };
    for (Case c : {Case{0, 0.0f}, Case{3, 0.3f}}) {
        SCOPED_TRACE(c.level);
        // Both cases share one test body, so each starts from a fresh engine. The setting is
        // changed before the launch so that it already holds when the level's music starts.
        FreshEngine();
        Record().ChangeGameSettings(5, c.level);
        LaunchFromMenu(1, 2, 1, 0);
        float loudest = 0.0f;
        float last = 0.0f;
        int falls = 0;
        AudioSource* music = nullptr;
        // Samples the volume once per call, keeping the peak and counting drops. Two competing
        // fades would make the volume jump back, say from 0.2 to 0.1, and count as a fall; the
        // 1e-6 margin ignores rounding.
        auto listen = [&] {
            if (UIManager* ui = Hud()) music = ui->_musicPlayer.get();
            if (!music) return;
            loudest = std::max(loudest, music->volume());
            if (music->volume() < last - 1e-6f) ++falls;
            last = music->volume();
        };
        ASSERT_TRUE(StepUntil(
            [&] {
                // Listening inside the wait catches the volume in the same step the HUD first
                // appears, before the loop below begins.
                listen();
                return Hud() != nullptr;
            },
            900));
        for (int frame = 0; frame < 190; ++frame) {  // past the 3 s fade
            Step();
            listen();
        }
        ASSERT_NE(music, nullptr);
        EXPECT_NEAR(music->volume(), c.settled, 1e-5f);
        EXPECT_EQ(falls, 0) << "the fade never turned back";
        EXPECT_EQ(music->isPlaying(), c.level != 0);
        if (c.level == 0) {
            // The peak is checked as well as the final volume, since a short burst during the load
            // would have died away by now.
            EXPECT_EQ(loudest, 0.0f) << "silent throughout";
        }
    }
}

struct NextTrackCase {
    int level;     // the music setting
    float volume;  // where the second track's fade ends
};
// GoogleTest finds this by argument lookup and uses it to name the case in failure messages, so it
// must stay in the struct's namespace.
void PrintTo(const NextTrackCase& c, std::ostream* os) { *os << "music level " << c.level; }

class NextTrackTest : public HudFlowTest, public testing::WithParamInterface<NextTrackCase> {};

// When the level's first track ends the next starts half a second later and fades in from 0 to
// a quarter, whatever the music level; off gets no fade and stays silent.
TEST_P(NextTrackTest, TheNextTrackFadesInToAQuarterWhateverTheLevelAndOffStaysSilent) {
    const NextTrackCase c = GetParam();
    Record().ChangeGameSettings(5, c.level);
    LaunchFromMenu(1, 2, 1, 0);
    ASSERT_TRUE(StepUntil([&] { return Hud() && Hud()->_musicPlayer; }, 900));
    // Held as a Ref so that the long stepping below can notice the source being destroyed: the
    // waits stop on a null reference and the ASSERT after them reports it.
    Ref<AudioSource> music = Hud()->_musicPlayer;
    auto* player = music->GetComponent<velbrook::MusicPlayer>();
    ASSERT_NE(player, nullptr);
    float longest = 0.0f;
    // Which clip plays first isn't fixed here, so the longest sets the limit. A 120 second clip
    // would give (120 + 1) * 60 = 7260 steps.
    for (const auto& clip : player->_musicClips) longest = std::max(longest, clip->length());
    ASSERT_GT(longest, 60.0f) << "the tracks are full-length pieces";
    const int trackFrames = static_cast<int>((longest + 1.0f) * 60.0f);

    if (c.level == 0) {
        float loudest = 0.0f;
        bool played = false;
        // With music off there is no end of track to wait for. The loop covers a full track plus 3
        // seconds, enough for the half-second gap and the two-second fade of a second one.
        for (int frame = 0; frame < trackFrames + 180; ++frame) {
            Step();
            ASSERT_TRUE(music);
            loudest = std::max(loudest, music->volume());
            played = played || music->isPlaying();
        }
        EXPECT_EQ(loudest, 0.0f) << "silent throughout";
        EXPECT_FALSE(played);
        EXPECT_EQ(UnexpectedErrors(), std::vector<std::string>{}) << Joined(UnexpectedErrors());
        return;
    }

    ASSERT_TRUE(StepUntil([&] { return !music || music->isPlaying(); }, 60));
    ASSERT_TRUE(music);
    const std::shared_ptr<AudioClip> first = music->clip();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(StepUntil([&] { return !music || !music->isPlaying(); }, trackFrames));
    ASSERT_TRUE(music);
    ASSERT_FALSE(music->isPlaying()) << first->name() << " never ended";
    // The first track ends at a tenth of the setting, so the move to a quarter is a rise from 0.1
    // at level 1 and a drop from 0.5 at level 5.
    EXPECT_NEAR(music->volume(), static_cast<float>(c.level) / 10.0f, 1e-5f) << "the level's own fade held";

    // Half a second of silence, then the next track from 0 up to a quarter over two seconds.
    int gap = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            ++gap;
            return !music || music->isPlaying();
        },
        120));
    ASSERT_TRUE(music);
    // The count includes one call beyond the steps waited, hence the minus one: 31 calls make 30 /
    // 60 = 0.5 s. The tolerance admits 30 to 32 calls.
    EXPECT_NEAR(static_cast<float>(gap - 1) / 60.0f, 0.5f, 1.5f / 60.0f);
    EXPECT_LT(music->volume(), 0.01f) << "the fade starts from silence";
    float last = music->volume();
    int falls = 0;
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        ASSERT_TRUE(music);
        if (music->volume() < last) ++falls;
        last = music->volume();
    }
    // A quarter of the way in, easing in and out along a sine.
    EXPECT_NEAR(music->volume(), 0.25f * (1.0f - std::cos(std::numbers::pi_v<float> * 0.25f)) / 2.0f, 0.005f);
    // With the 30 steps above this makes 2.5 s, past the end of the fade.
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        ASSERT_TRUE(music);
        if (music->volume() < last) ++falls;
        last = music->volume();
    }
    EXPECT_EQ(falls, 0) << "the fade never turned back";
    EXPECT_FLOAT_EQ(music->volume(), c.volume);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(UnexpectedErrors(), std::vector<std::string>{}) << Joined(UnexpectedErrors());
}

// The suffix comes from the level alone, and GoogleTest needs unique names, so two cases can't
// share a level.
INSTANTIATE_TEST_SUITE_P(MusicLevels, NextTrackTest,
                         testing::Values(NextTrackCase{0, 0.0f}, NextTrackCase{1, 0.25f}, NextTrackCase{3, 0.25f},
                                         NextTrackCase{5, 0.25f}),
                         [](const auto& info) { return "Music" + std::to_string(info.param.level); });

// The HUD's own clicks and jingles play at the sound-effect level, from the first one on.
TEST_F(HudFlowTest, SoundEffectsLevelFourPlaysTheHudsClicksAtEightTenths) {
    Record().ChangeGameSettings(4, 4);
    UIManager* ui = PlayFromMenu(1, 2, 1);
    ASSERT_NE(ui, nullptr);
    // Drops what was logged while the level came up, so the entries below begin here.
    AudioLog::Current().Clear();
    StepSeconds(3.0f);  // past the clicks' silent first seconds
    Press("IngameControls/TopBar/PauseButton");
    Press("PauseScreen/ResumeButton");
    int clicks = 0;
    for (const AudioLog::Entry& e : AudioLog::Current().entries()) {
        // Log entries carry the name of the source's object, which picks out the HUD's effects
        // from other sounds. Other clips from that source must match the volume too, but only
        // UI_Click is counted.
        if (e.source != ui->_sfxPlayer->gameObject()->name()) continue;
        SCOPED_TRACE(e.clip);
        clicks += e.clip == "UI_Click";
        EXPECT_FLOAT_EQ(e.volume, 0.8f);
    }
    // One click for the pause and one for the resume.
    EXPECT_EQ(clicks, 2);
}

TEST_F(HudFlowTest, NextLevelLoadsCarLevelTwo) {
    SetLevelTotals();
    UIManager* ui = PlayFromMenu(1, 1, 1);
    ASSERT_NE(ui, nullptr);
    Ref<SceneTransition> transition = ui->_sceneTransition;
    ui->NextLevel();
    UIManager* next = NextHud(transition);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(ActiveScene(), "1");
    EXPECT_EQ(Record()._currentLevel, 2);
    EXPECT_EQ(Record()._currentMode, 1);
    EXPECT_TRUE(SceneManager::GetSceneByName("Level_1_2").isLoaded());
    // With the car total set to 150, level 2 is far from the last.
    EXPECT_FALSE(Record()._playingLastCarLevel);
    EXPECT_EQ(UnexpectedErrors(), std::vector<std::string>{}) << Joined(UnexpectedErrors());
}

TEST_F(HudFlowTest, PauseThenMainMenuReachesTheMenuAtFullSpeed) {
    UIManager* ui = PlayFromMenu(1, 1, 1);
    ASSERT_NE(ui, nullptr);
    Press("IngameControls/TopBar/PauseButton");
    StepSeconds(0.2f);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    Ref<SceneTransition> transition = ui->_sceneTransition;
    Press("PauseScreen/MenuButton");
    // A single step, so the check falls while the fade is still running. The fade must therefore
    // advance even at time scale 0.
    Step();
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the level stays still under the fade";
    // A fresh profile's menu jumps straight back into car level 1: look as it comes up.
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "MainMenu"; }, 900));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Hud(), nullptr);
}

TEST_F(HudFlowTest, TrailerLevelOneBackedOntoTheDrawbarLightsTheHitchWhosePressPullsTheCameraBack) {
    Record().SetVehicleSensors(0, 1);
    UIManager* ui = PlayFromMenu(2, 1, 1);
    ASSERT_NE(ui, nullptr);
    VehicleController* car = VehicleController::ActiveVehicle();
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(Shown(ui->_trailerAttachButtonBase));
    EXPECT_TRUE(Shown(car->steering.trailerTowObject)) << "the tow ball shows in trailer levels";
    EXPECT_FALSE(Shown(ui->_trailerAttachButtonDisconnected));

    ui->_gearChangeSlider->SetValue(HudScene::SLIDER_REVERSE);
    Pedal("ThrottlePedal")->SetValue(0.25f);
    // A quarter throttle in reverse backs the car slowly until the hitch button lights, for at
    // most 15 seconds.
    ASSERT_TRUE(StepUntil([&] { return Shown(ui->_trailerAttachButtonDisconnected); }, 900))
        << "the hitch button never lit";
    EXPECT_TRUE(Shown(ui->_trailerAttachButtonOutline));
    PointerEventData finger;
    // The throttle is let go as a finger would, then the brake is held, before the hitch is
    // pressed.
    Pedal("ThrottlePedal")->OnPointerUp(finger);
    Pedal("BrakePedal")->SetValue(1.0f);

    Press("IngameControls/TrailerAttachButton");
    EXPECT_FALSE(Shown(ui->_trailerAttachButtonBase));
    // The camera correction is reached over time, so it is read after just over a second.
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(ui->_trailerCorrectionCurrent, 2.0f);
    ASSERT_TRUE(ui->_cmd);
    // The car is still in reverse, which has a camera correction of its own, so the distance is
    // the sum of the two.
    EXPECT_FLOAT_EQ(ui->_cmd->distanceCorrection, 2.0f + ui->_reverseCameraCorrectionCurrent);
    auto* sensors = car->steering.ParkingSensorBaseAs<velbrook::ParkingSensorBase>();
    ASSERT_TRUE(sensors && sensors->_rearSensor && sensors->_frontSensor);
    EXPECT_TRUE(sensors->_frontSensor->activeSelf());
    EXPECT_FALSE(sensors->_rearSensor->activeSelf())
        << "trailer mode keeps the rear sensor off in R";
    EXPECT_EQ(UnexpectedErrors(), std::vector<std::string>{}) << Joined(UnexpectedErrors());
}

}  // namespace
}  // namespace content_test
