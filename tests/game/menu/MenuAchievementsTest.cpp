// The menu's share of the achievements and the review question: the mode screen and the car list.
#include <gtest/gtest.h>

#include "game/AchievementIds.h"
#include "tests/game/menu/MenuFixture.h"

using namespace engine;
using velbrook::AchievementIds;
using velbrook::MainMenuManager;

namespace menu_test {
namespace {

// Runs the menu with a signed-in player, so that achievement progress can be reported to the
// scripted services.
class MenuAchievementsTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // The base SetUp assigns the services pointer, so signing in has to come after it.
        services->SetSignedIn(true);
    }
};

TEST_F(MenuAchievementsTest, ShowingTheCarListClearsEveryLastLevelFlag) {
    MainMenuManager* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    record->_playingLastCarLevel = record->_playingLastTrailerLevel = true;
    record->_playingLastTruckLevel = record->_playingLastBusLevel = true;
    // Opening the trailer list first shows that the clearing belongs to the car list and not to
    // screen changes in general.
    menu->ScreenChange_to_LevelSelectionTrailer();
    EXPECT_TRUE(record->_playingLastCarLevel) << "another list keeps them";
    menu->ScreenChange_to_LevelSelection();
    EXPECT_FALSE(record->_playingLastCarLevel || record->_playingLastTrailerLevel ||
                 record->_playingLastTruckLevel || record->_playingLastBusLevel);
}

TEST_F(MenuAchievementsTest, TheModeScreenReportsFullProgressAndAsksOncePerLaunchBeforeALevel) {
    // Short lists keep the total small: 2 car levels and one each of trailer, truck, bus and
    // survival make 6, and the finished challenge run adds 1, which gives 7.
    MainMenuManager* menu = OpenMenu({.car = 2, .trailer = 1, .truck = 1, .bus = 1, .survival = 1});
    ASSERT_NE(menu, nullptr);
    menu->_totalLevelsCompletionBar = GameObject::Create("TotalBar")->AddComponent<Image>();
    record->SetLevelsFinished(2);
    record->SetLevelsFinishedTrailer(1);
    record->SetLevelsFinishedTruck(1);
    record->SetLevelsFinishedBus(1);
    record->SetLevelsFinishedSurvival(1);
    // A run of 100 counts as a single unit of progress, not as 100 levels.
    record->SetLevelsFinishedKorvan(100);  // the run complete: progress 7 of 7
    ASSERT_EQ(record->TotalLevelsFinished(), 7);
    menu->ScreenChange_to_ModeSelection();
    Step();
    ASSERT_EQ(services->progressReports().size(), 1u);
    EXPECT_EQ(services->progressReports()[0].id, AchievementIds::achievement_full_progress.id());
    EXPECT_TRUE(Shown(menu->_reviewQuestionPopup)) << "the once-per-launch question";

    menu->ReviewQuestionHide();
    // Leaving and entering the screen again repeats the trigger within the same launch, where the
    // question must stay away.
    menu->BackToMainMenu();
    menu->ScreenChange_to_ModeSelection();
    EXPECT_FALSE(Shown(menu->_reviewQuestionPopup));
}

}  // namespace
}  // namespace menu_test
