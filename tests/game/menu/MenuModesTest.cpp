// The mode screen's tiles and the widgets the lists are made of.
#include <gtest/gtest.h>

#include "tests/game/menu/MenuFixture.h"

using namespace engine;
using velbrook::GameMode;
using velbrook::LevelButton;
using velbrook::MainMenuManager;

namespace menu_test {
namespace {

// Adds nothing to MenuFixture. The tests either open the whole menu and switch screens, or build
// one widget by hand from bare objects, so the widget tests need no scene.
class MenuModesTest : public MenuFixture {};

TEST_F(MenuModesTest, TheCarTileShowsTheCurrentVehicleAndKeepsItsIconForAVehicleWithoutOne) {
    MainMenuManager* menu = OpenMenu();
    record->SetCurrentVehicle(4);
    menu->ScreenChange_to_ModeSelection();
    EXPECT_EQ(menu->_carModeIcon->sprite()->name(), "Icon_4");
    EXPECT_EQ(ErrorCount(), 1) << "the start-up's route line only";

    // A save may hold vehicles 15 to 29; the list has one sprite per garage vehicle.
    record->SetCurrentVehicle(22);
    // Drops the start-up's error line, so the count of 1 below can only come from vehicle 22
    // having no icon. Without this the same check would count 2.
    Log::ClearCapture();
    menu->ScreenChange_to_ModeSelection();
    EXPECT_EQ(menu->_carModeIcon->sprite()->name(), "Icon_4");
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(Shown(menu->_modeSelectionScreen));
}

TEST_F(MenuModesTest, GameModeTilesLockAtStartWhenAskedAndSwitchTheirLooks) {
    GameObject* go = GameObject::Create("Tile");
    // Kept inactive until the fields are filled in. Switching the object on is what lets the tile
    // lock itself, so _lockAtStart and the state objects must be in place before that.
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
    auto* button = go->AddComponent<LevelButton>();
    button->_lockedState = GameObject::Create("L");
    button->_unlockedState = GameObject::Create("U");
    button->_completedState = GameObject::Create("C");
    GameObject* number = GameObject::Create("N");
    button->_levelNumber = number->AddComponent<Text>();
    button->_levelCompletedColor = Color{1, 0, 0, 1};
    // Three stars are the least that can show both outcomes for 2 earned: index 1 is the last
    // coloured one and index 2 the first left white.
    for (int i = 0; i < 3; ++i) button->_starsIcons.emplace_back(GameObject::Create("S")->AddComponent<Image>());
    button->_starEarnedColor = Color{0, 1, 0, 1};

    // Locking hides the number. The later SetCompleted has to bring it back, which is why the
    // button is locked first.
    button->SetLocked();
    EXPECT_FALSE(number->activeSelf());
    button->SetLevelNumber(7);
    button->SetCompleted();
    EXPECT_TRUE(number->activeSelf());
    EXPECT_TRUE(button->_completedState->activeSelf());
    EXPECT_EQ(button->_levelNumber->text(), "7");
    // Only the completed badge goes away here. The number keeps the red of _levelCompletedColor
    // that SetCompleted gave it.
    button->SetUnlocked();
    EXPECT_FALSE(button->_completedState->activeSelf());
    EXPECT_EQ(button->_levelNumber->color(), (Color{1, 0, 0, 1}));
    button->SetStarsEarned(2);
    EXPECT_EQ(button->_starsIcons[1]->color(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(button->_starsIcons[2]->color(), Color::white());
}

}  // namespace
}  // namespace menu_test
