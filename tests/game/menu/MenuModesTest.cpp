// The mode screen's tiles and the widgets the lists are made of.
#include <gtest/gtest.h>

#include "tests/game/menu/MenuFixture.h"

using namespace engine;
using velbrook::GameMode;
using velbrook::LevelButton;
using velbrook::MainMenuManager;

namespace menu_test {
namespace {

// There is no shared set-up: the mode screen tests open their own menu, one of them once per row,
// and the widget tests build a bare tile or button without any menu.
class MenuModesTest : public MenuFixture {};

TEST_F(MenuModesTest, TheCarTileShowsTheCurrentVehicleAndKeepsItsIconForAVehicleWithoutOne) {
    MainMenuManager* menu = OpenMenu();
    record->SetCurrentVehicle(4);
    menu->ScreenChange_to_ModeSelection();
    EXPECT_EQ(menu->_carModeIcon->sprite()->name(), "Icon_4");
    EXPECT_EQ(ErrorCount(), 1) << "the start-up's route line only";

    // A save may hold vehicles 15 to 29; the list has one sprite per garage vehicle.
    record->SetCurrentVehicle(22);
    // With the route line cleared, the single error expected below is the one for vehicle 22's
    // missing sprite.
    Log::ClearCapture();
    menu->ScreenChange_to_ModeSelection();
    EXPECT_EQ(menu->_carModeIcon->sprite()->name(), "Icon_4");
    EXPECT_EQ(ErrorCount(), 1);
    // The missing sprite must not stop the change of screen halfway; the tile merely keeps the
    // icon it had.
    EXPECT_TRUE(Shown(menu->_modeSelectionScreen));
}

// The lists hold 5 car, 3 trailer, 2 truck, 2 bus and 3 survival levels; the run counts as one
// more, so full progress is 16.
TEST_F(MenuModesTest, TheModeScreenShowsEachTilesProgressTheRunsBadgesAndFullProgressOnlyWhenFull) {
    // The player is signed in for all rows, so a row without a report lacks it because of its
    // progress and not because of the sign-in.
    services->SetSignedIn(true);
    struct Case {
        const char* what;
        int car, trailer, truck, bus, survival, run;
        const char* runLabel;
        bool reward1, reward2, reward3;
        const char* total;
        bool fullProgress;
    };
    // In rising order: the record's level counters never go down.
    const Case cases[] = {
        {"a fresh record", 0, 0, 0, 0, 0, 0, "0/1", false, false, false, "0/16", false},
        {"25 of the run", 0, 0, 0, 0, 0, 25, "0/1", true, false, false, "0/16", false},
        {"74 of the run", 0, 0, 0, 0, 0, 74, "0/1", true, false, false, "0/16", false},
        {"75 of the run", 0, 0, 0, 0, 0, 75, "0/1", true, true, false, "0/16", false},
        {"some of each, 24 of the run", 2, 3, 1, 0, 1, 24, "0/1", false, false, false, "7/16", false},
        {"every list, 99 of the run", 5, 3, 2, 2, 3, 99, "0/1", true, true, false, "15/16", false},
        {"everything", 5, 3, 2, 2, 3, 100, "1/1", true, true, true, "16/16", true},
    };
    // The run's values sit on both sides of each reward: 24 and 25, 74 and 75, 99 and 100. In the
    // total the run adds nothing until it is complete: 2 + 3 + 1 + 0 + 1 gives 7/16 despite 24 of
    // the run, and full lists with 99 give 15/16.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainMenuManager* menu = OpenMenu();  // a new visit: the badges start hidden
        ASSERT_NE(menu, nullptr);
        // The counters are set after the menu has opened, so the screen change below has to read
        // the record afresh.
        record->SetLevelsFinished(c.car);
        record->SetLevelsFinishedTrailer(c.trailer);
        record->SetLevelsFinishedTruck(c.truck);
        record->SetLevelsFinishedBus(c.bus);
        record->SetLevelsFinishedSurvival(c.survival);
        record->SetLevelsFinishedKorvan(c.run);
        // The services outlive a visit and keep their reports, so the row is judged by the
        // difference and not by the total.
        const size_t reportsBefore = services->progressReports().size();
        menu->ScreenChange_to_ModeSelection();
        Step();

        // The references point at the menu's own fields, which lets the same three checks run over
        // all five lists. The run is checked apart because it counts differently.
        struct Tile {
            const char* name;
            Ref<GameMode>& mode;
            Ref<Text>& label;
            Ref<Image>& bar;
            int finished, total;
        };
        const Tile tiles[] = {
            {"car", menu->_carGameMode, menu->_carLevelsCompleted, menu->_carLevelsCompletionBar, c.car, 5},
            {"trailer", menu->_trailerGameMode, menu->_trailerLevelsCompleted, menu->_trailerLevelsCompletionBar,
             c.trailer, 3},
            {"truck", menu->_truckGameMode, menu->_truckLevelsCompleted, menu->_truckLevelsCompletionBar, c.truck, 2},
            {"bus", menu->_busGameMode, menu->_busLevelsCompleted, menu->_busLevelsCompletionBar, c.bus, 2},
            {"survival", menu->_survivalGameMode, menu->_survivalLevelsCompleted, menu->_survivalLevelsCompletionBar,
             c.survival, 3},
        };
        for (const Tile& t : tiles) {
            SCOPED_TRACE(t.name);
            EXPECT_EQ(t.label->text(), std::to_string(t.finished) + "/" + std::to_string(t.total));
            EXPECT_FLOAT_EQ(t.bar->fillAmount(), static_cast<float>(t.finished) / static_cast<float>(t.total));
            // The badge marks a mode nobody has finished a level in, so one finished level is
            // enough to hide it.
            EXPECT_EQ(Shown(t.mode->_exclamation), t.finished == 0);
        }
        EXPECT_EQ(menu->_korvanLevelsCompleted->text(), c.runLabel);
        // The run's bar is all or nothing: 99 of 100 still shows 0, whereas a car list at 2 of 5
        // shows 0.4.
        EXPECT_FLOAT_EQ(menu->_korvanLevelsCompletionBar->fillAmount(), c.reward3 ? 1.0f : 0.0f);
        // Unlike the label and the bar, the badge follows the raw count: at 24 the label reads 0/1
        // but the badge is already gone.
        EXPECT_EQ(Shown(menu->_korvanGameMode->_exclamation), c.run == 0);
        EXPECT_EQ(Shown(menu->_korvanReward1), c.reward1);
        EXPECT_EQ(Shown(menu->_korvanReward2), c.reward2);
        EXPECT_EQ(Shown(menu->_korvanReward3), c.reward3);
        // Play and restart trade places at 100, so exactly one of them is on screen in any row.
        EXPECT_EQ(Shown(menu->_korvanPlayButton), !c.reward3);
        EXPECT_EQ(Shown(menu->_korvanRestartButton), c.reward3);
        EXPECT_EQ(menu->_totalLevelsCompletedLabel->text(), c.total);
        // A full record reports once when the screen opens; 15/16 must report nothing.
        EXPECT_EQ(services->progressReports().size() - reportsBefore, c.fullProgress ? 1u : 0u);
    }
}

TEST_F(MenuModesTest, GameModeTilesLockAtStartWhenAskedAndSwitchTheirLooks) {
    GameObject* go = GameObject::Create("Tile");
    // The object stays inactive while its fields are wired, because the component reads
    // _lockAtStart and switches its two looks when the object first becomes active.
    go->SetActive(false);
    auto* tile = go->AddComponent<GameMode>();
    tile->_lockedState = GameObject::Create("Locked");
    tile->_unlockedState = GameObject::Create("Unlocked");
    tile->_exclamation = GameObject::Create("Badge");
    tile->_lockAtStart = true;
    go->SetActive(true);
    EXPECT_TRUE(tile->_locked);
    EXPECT_TRUE(tile->_lockedState->activeSelf());
    EXPECT_FALSE(tile->_unlockedState->activeSelf());
    tile->Unlock();
    EXPECT_FALSE(tile->_locked);
    EXPECT_FALSE(tile->_lockedState->activeSelf());
    EXPECT_TRUE(tile->_unlockedState->activeSelf());
    tile->ShowExclamation(false);
    EXPECT_FALSE(tile->_exclamation->activeSelf());
}

TEST_F(MenuModesTest, ALevelButtonsCompletedColourStaysWhenItIsUnlockedAgain) {
    GameObject* go = GameObject::Create("7");
    // The button's object is active from the start and nothing here waits for a frame: the calls
    // below take effect at once.
    auto* button = go->AddComponent<LevelButton>();
    button->_lockedState = GameObject::Create("L");
    button->_unlockedState = GameObject::Create("U");
    button->_completedState = GameObject::Create("C");
    GameObject* number = GameObject::Create("N");
    button->_levelNumber = number->AddComponent<Text>();
    button->_levelCompletedColor = Color{1, 0, 0, 1};
    for (int i = 0; i < 3; ++i) button->_starsIcons.emplace_back(GameObject::Create("S")->AddComponent<Image>());
    button->_starEarnedColor = Color{0, 1, 0, 1};

    button->SetLocked();
    EXPECT_FALSE(number->activeSelf());
    // The number is written while its object is hidden by the lock; SetCompleted shows it again
    // with the 7 already in place.
    button->SetLevelNumber(7);
    button->SetCompleted();
    EXPECT_TRUE(number->activeSelf());
    EXPECT_TRUE(button->_completedState->activeSelf());
    EXPECT_EQ(button->_levelNumber->text(), "7");
    button->SetUnlocked();
    EXPECT_FALSE(button->_completedState->activeSelf());
    // SetUnlocked hides the completed look but does not put the number's colour back, so the red
    // set by SetCompleted is still there.
    EXPECT_EQ(button->_levelNumber->color(), (Color{1, 0, 0, 1}));
    // Two stars colour the icons at index 0 and 1; index 2 is past the count and keeps the default
    // white.
    button->SetStarsEarned(2);
    EXPECT_EQ(button->_starsIcons[1]->color(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(button->_starsIcons[2]->color(), Color::white());
}

}  // namespace
}  // namespace menu_test
