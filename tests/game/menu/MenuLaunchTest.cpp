// Launching a level from the menu's lists: what reaches the record, the save and the transition.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

#include "tests/game/menu/MenuFixture.h"

using namespace engine;
using velbrook::MainMenuManager;

namespace menu_test {
namespace {

// Every test here starts on a menu one launch away from leaving, with the main screen's own fade
// finished and no save file on disk, so what a test finds afterwards comes from its own presses.
class MenuLaunchTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // The list lengths set the bounds the tests lean on: 75 car levels make 76 the first
        // number out of range, and three trailer levels make level 3 the last of its list.
        menu = OpenMenu({.car = 75, .trailer = 3, .truck = 2, .bus = 2, .survival = 3});
        ASSERT_NE(menu, nullptr);
        // The record has no progress, and the tests press levels as high as 71, so the unlock
        // comes before any press.
        record->_levelsUnlocked = true;
        StepSeconds(1.1f);  // the main screen's music fade is over
        // The save is deleted last, so a file that exists later must have been written by the
        // launch under test.
        std::filesystem::remove(SavePath());
    }
    MainMenuManager* menu = nullptr;
};

TEST_F(MenuLaunchTest, ALaunchSavesFadesTheMusicWritesTheRecordAndPlaysTheTransition) {
    // Environment 4 is a stale value: level 71 lies in environment 2, so the check below fails if
    // the launch leaves the field alone.
    record->_currentEnviro = 4;
    ASSERT_TRUE(Press(menu->_levelButtons, 71));
    EXPECT_TRUE(std::filesystem::exists(SavePath())) << "every launch saves";
    EXPECT_EQ(record->_currentLevel, 71);
    EXPECT_EQ(record->_currentMode, 1);
    EXPECT_EQ(record->_currentEnviro, 2);
    EXPECT_TRUE(menu->_sceneTransition->IsPlaying());
    EXPECT_EQ(menu->_sceneTransition->destinationScene, "2");
    // This Ref is kept to watch the source: it turns false once the menu scene has destroyed the
    // object, which the end of the test checks.
    Ref<AudioSource> music = menu->_musicPlayer;

    // From where it stands to silence over one second, easing in and out along a sine.
    const float from = music->volume();
    // A fade from silence would satisfy the curve below with zeros all the way, so the starting
    // volume has to be audible.
    ASSERT_GT(from, 0.1f);
    for (int frame = 1; frame <= 6; ++frame) {
        Step();
        ASSERT_TRUE(music);
        const float t = static_cast<float>(frame) / 60.0f;
        // At frame 6, t is 0.1 and the factor is (1 + cos 18°) / 2, about 0.976; a linear fade
        // would already be down to 0.9, so the tolerance tells the two apart.
        EXPECT_NEAR(music->volume(), from * (1.0f + std::cos(std::numbers::pi_v<float> * t)) / 2.0f, 1e-4f) << frame;
    }

    // The fade outlives the menu: its source goes with the menu scene halfway through.
    ASSERT_TRUE(StepUntil([] { return SceneManager::GetActiveScene().name() == "2"; }, 120));
    EXPECT_FALSE(music);
    EXPECT_EQ(Menu(), nullptr);
    StepSeconds(1.0f);
    // The one error line is the start-up's route line. A fade that went on writing to the
    // destroyed source and logged it would raise the count.
    EXPECT_EQ(ErrorCount(), 1) << Lines(LogLevel::Error).front();
}

TEST_F(MenuLaunchTest, ASecondLaunchWhileTheTransitionPlaysChangesNothing) {
    ASSERT_TRUE(Press(menu->_levelButtons, 2));
    // The first launch has written its save; with that file gone, a save by one of the refused
    // launches would show.
    std::filesystem::remove(SavePath());
    // The button still accepts the press and returns true. It is the launch behind it that must do
    // nothing, as with the two challenge calls that follow.
    ASSERT_TRUE(menu->_levelButtons.at(70)->Press());  // level 71 lies in environment 2
    menu->LoadSceneKorvanMode();
    menu->KorvanRestartChallenge();
    EXPECT_EQ(record->_currentLevel, 2);
    EXPECT_EQ(record->_currentEnviro, 1);
    EXPECT_FALSE(record->_korvanMode);
    EXPECT_EQ(menu->_sceneTransition->destinationScene, "1");
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    // The first launch still has to finish: the refused ones must not stop its transition or send
    // it elsewhere.
    ASSERT_TRUE(StepUntil([] { return SceneManager::GetActiveScene().name() == "1"; }, 120));
}

TEST_F(MenuLaunchTest, AButtonThatNamesNoLevelOfItsListLogsOneErrorAndChangesNothing) {
    const int level = record->_currentLevel, mode = record->_currentMode, enviro = record->_currentEnviro;
    const float volume = menu->_musicPlayer->volume();
    struct Case {
        std::vector<Ref<Button>>* list;
        int index;
        const char* name;
    };
    // The names fail in different ways: below 1, one past the list (76 of 75, 4 of 3), not a
    // number, or negative. The bound belongs to the list, so a 4 is wrong for the trailers but
    // would be fine for the cars.
    for (Case c : {Case{&menu->_levelButtons, 0, "0"}, {&menu->_levelButtons, 1, "76"},
                   {&menu->_levelButtons, 2, "Level3"}, {&menu->_trailerLevelButtons, 0, "4"},
                   {&menu->_survivalLevelButtons, 0, "-1"}, {&freeDriveButtons(), 0, "5"},
                   {&freeDriveButtons(), 1, ""}}) {
        SCOPED_TRACE(c.name);
        // This also drops the start-up's route line, so the count of one below belongs to this row
        // alone.
        Log::ClearCapture();
        Button* button = c.list->at(static_cast<size_t>(c.index)).get();
        // The launch reads the level from the object's name at the moment of the press, so
        // renaming an existing button is enough to set up the case.
        button->gameObject()->SetName(c.name);
        ASSERT_TRUE(button->Press());
        EXPECT_EQ(ErrorCount(), 1);
        EXPECT_FALSE(menu->_sceneTransition->IsPlaying());
        EXPECT_FALSE(std::filesystem::exists(SavePath()));
        EXPECT_EQ(record->_currentLevel, level);
        EXPECT_EQ(record->_currentMode, mode);
        EXPECT_EQ(record->_currentEnviro, enviro);
        EXPECT_FALSE(record->_survivalMode);
    }
    StepSeconds(1.1f);
    // The wait is longer than the one-second launch fade, so a fade started by a row above would
    // have reached silence by now.
    EXPECT_FLOAT_EQ(menu->_musicPlayer->volume(), volume) << "no fade";
}

TEST_F(MenuLaunchTest, TheLastLevelOfAListSetsItsFlagAndOtherLevelsLeaveItAlone) {
    ASSERT_TRUE(Press(menu->_trailerLevelButtons, 2));
    EXPECT_FALSE(record->_playingLastTrailerLevel);
    menu->_sceneTransition->destinationScene = "";
    // A launch is already under way on the first menu and would swallow another press, so the last
    // level is pressed on a newly opened one.
    OpenMenu({.car = 75, .trailer = 3});
    menu = Menu();
    record->_levelsUnlocked = true;
    ASSERT_TRUE(Press(menu->_trailerLevelButtons, 3));
    EXPECT_TRUE(record->_playingLastTrailerLevel);
    EXPECT_FALSE(record->_playingLastCarLevel);
    EXPECT_EQ(record->_currentMode, 2);
}

TEST_F(MenuLaunchTest, FreeDriveAndSurvivalLaunchesTakeTheirModeAndEnvironment) {
    record->_currentEnviro = 2;
    // Index 2 is the third tile, named 3: it gives both level 3 and scene 3, while the record's
    // environment stays at 2.
    ASSERT_TRUE(freeDriveButtons().at(2)->Press());
    EXPECT_EQ(record->_currentMode, 5);
    EXPECT_EQ(record->_currentLevel, 3);
    EXPECT_EQ(record->_currentEnviro, 2) << "free drive leaves the environment field";
    EXPECT_EQ(menu->_sceneTransition->destinationScene, "3") << "the tile's number is its environment";
    ASSERT_TRUE(StepUntil([] { return SceneManager::GetActiveScene().name() == "3"; }, 120));

    OpenMenu({.survival = 3});
    menu = Menu();
    ASSERT_TRUE(Press(menu->_survivalLevelButtons, 1));
    EXPECT_TRUE(record->_survivalMode);
    // Survival shares mode 1 with the car levels, so it is the survival flag that tells the two
    // apart.
    EXPECT_EQ(record->_currentMode, 1);
    // The free drive above left 2 in this field, so the 1 is written by the survival launch.
    EXPECT_EQ(record->_currentEnviro, 1);
}

TEST_F(MenuLaunchTest, AChallengeRestartSavesTheZeroCountBeforeTheDraw) {
    // With the settings flag clear the launch saves nothing, so whatever the file holds is the
    // restart's own save.
    menu->_settingsAreDirty = false;
    record->SetLevelsFinishedKorvan(57);
    menu->KorvanRestartChallenge();
    ASSERT_TRUE(std::filesystem::exists(SavePath())) << "the restart saved";
    EXPECT_EQ(record->LevelsFinishedKorvan(), 0);
    EXPECT_TRUE(record->_korvanMode);
    EXPECT_EQ(record->_currentMode, 1) << "the first band draws car levels only";
    // The draw is random, so the test pins the band, levels 5 to 29, rather than a level; every
    // level in it belongs to scene 1.
    EXPECT_GE(record->_currentLevel, 5);
    EXPECT_LT(record->_currentLevel, 30);
    EXPECT_EQ(menu->_sceneTransition->destinationScene, "1");

    // The saved record holds the zero.
    std::vector<std::uint8_t> bytes;
    {
        std::ifstream in(SavePath(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The live count is moved off zero first. Otherwise the last check would pass on the zero
    // already in memory, even if the file held 57.
    record->SetLevelsFinishedKorvan(57);
    ASSERT_TRUE(record->ImportSaveBytes(bytes, false));
    EXPECT_EQ(record->LevelsFinishedKorvan(), 0);
}

}  // namespace
}  // namespace menu_test
