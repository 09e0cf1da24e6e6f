/*
 * Assembles the menu as a tree of objects and hands the pieces to one controller. The sound
 * objects are made first, then the controller, then the showroom, and then the screens are built
 * one after another on a shared canvas. The builders store what they make in the controller's
 * fields, and some later builders read those fields back, so the order of the steps matters. The
 * buttons built here hold no logic of their own: a tap calls a method of the controller.
 */
#include "content/scenes/MainMenuScene.h"

#include "content/common/Objects.h"
#include "content/scenes/MenuWidgets.h"
#include "content/scenes/SceneNames.h"
#include "content/scenes/SceneTransitions.h"
#include "game/Scripts/MainMenuManager.h"
#include "game/Scripts/Small/MusicPlayer.h"
#include "game/Scripts/Small/SFXPlayer.h"
#include "platform/services/LocalizationTable.h"

namespace velbrook::content {

using W = HudWidgets;
using M = MenuWidgets;

// The position in this list is the clip number. COIN_COUNT is 3 and picks the fourth entry, so the
// placeholder at 2 has to stay: without it the coin sound would move to 2 and number 3 would lie
// past the end.
std::vector<std::shared_ptr<engine::AudioClip>> MainMenuScene::SoundEffects() {
    // In clip-number order; the menu plays no clip 2.
    return {engine::AudioClip::Create("UI_Click", 0.12f), engine::AudioClip::Create("Garage_Purchase", 1.4f),
            engine::AudioClip::Create("Menu_Unused", 0.1f), engine::AudioClip::Create("Menu_CoinCount", 0.6f)};
}

std::vector<std::shared_ptr<engine::AudioClip>> MainMenuScene::MusicTracks() {
    return {engine::AudioClip::Create("Music_Menu_Showroom", 134.0f),
            engine::AudioClip::Create("Music_Menu_Garage", 118.0f)};
}

void MainMenuScene::Register() {
    engine::SceneManager::Register(SceneNames::MAIN_MENU, [] { Build(); });
}

MainMenuManager* MainMenuScene::Build() {
    // The labels read their texts as they come up; the table must be there to answer.
    engine::LocalizationTable::Get();

    // Activation waits for the end of the build, so the controller wakes with every field set.
    // The sound players start before it: its start sets their volumes.
    engine::GameObject* root = Objects::Create(MANAGER);
    Audio audio = BuildAudio();
    auto* menu = root->AddComponent<MainMenuManager>();
    menu->_sfxPlayer = audio.sfx;
    menu->_musicPlayer = audio.music;
    menu->_sceneTransition = SceneTransitions::Create("SceneTransition");

    // Goes before the garage, whose builder reads the turntable and the vehicle switcher back from
    // the controller. Were they unset then, the close-up cameras would get no target and the
    // vehicles' own cameras would not be switched off.
    BuildShowroom(*menu);
    engine::GameObject* canvas = Objects::Create("Canvas");
    // Also stores the coin counter that BuildGarage hangs its amount popup on; with no counter
    // stored, that popup is not made.
    BuildMainScreen(*menu, canvas);
    BuildModeScreen(*menu, canvas);
    BuildLevelLists(*menu, canvas);
    BuildFreeDrive(*menu, canvas);
    BuildKorvanScreen(*menu, canvas);
    BuildSettingsScreens(*menu, canvas);
    BuildGarage(*menu, canvas);
    BuildCloudPanel(*menu);
    // Siblings draw in order, so these questions lie over the canvas screens made before them.
    BuildPopups(*menu, canvas);
    BuildPrivacy(*menu, canvas);
    return menu;
}

// The screen, the side menu and the coin counter are three siblings on the canvas, each stored in
// its own field. Hiding the main screen therefore leaves the other two as they are, and each has
// to be shown and hidden by itself.
void MainMenuScene::BuildMainScreen(MainMenuManager& menu, engine::GameObject* canvas) {
    engine::GameObject* screen = W::Panel("MainMenuScreen", canvas, false);
    menu._mainMenuScreen = screen;
    W::Picture("Logo", screen, "Menu_Logo", {0, 380, 0});
    M::OnClick(M::MakeButton("PlayButton", screen, "MainMenu_Play", {0, -250, 0}), &menu,
               &MainMenuManager::ScreenChange_to_ModeSelection);
    engine::Button* garage = M::MakeButton("GarageButton", screen, "MainMenu_Garage", {-500, -250, 0});
    M::OnClick(garage, &menu, &MainMenuManager::ScreenChange_to_Garage);
    // A child of the button, so its position counts from the button's centre and it disappears
    // with the main screen.
    menu._garageExclamation = W::Picture("Exclamation", garage->gameObject(), "Menu_Exclamation", {90, 60, 0}, false)
                                  ->gameObject();
    M::OnClick(M::MakeButton("MenuButton", screen, "", {-860, 440, 0}), &menu,
               &MainMenuManager::ToggleMenuPanel);

    engine::GameObject* panel = W::Panel("MenuPanel", canvas, false, {-700, 200, 0});
    menu._MenuPanel = panel;
    M::OnClick(M::MakeButton("AchievementsButton", panel, "MainMenu_Achievements", {0, 150, 0}), &menu,
               &MainMenuManager::ShowAchievements);
    M::OnClick(M::MakeButton("MoreGamesButton", panel, "MainMenu_MoreGames", {0, 50, 0}), &menu,
               &MainMenuManager::MoreGames);
    M::OnClick(M::MakeButton("OtherGameButton", panel, "MainMenu_OtherGame", {0, -50, 0}), &menu,
               &MainMenuManager::OtherGame);
    M::OnClick(M::MakeButton("QuitButton", panel, "MainMenu_Quit", {0, -150, 0}), &menu,
               &MainMenuManager::QuitGame);

    engine::GameObject* coins = W::Panel("CoinCounter", canvas, false, {760, 460, 0});
    menu._moneyCountObject = coins;
    W::Picture("CoinIcon", coins, "Menu_Coin", {-120, 0, 0});
    menu._moneyCount = W::Label("Coins", coins, "0");
}

void MainMenuScene::BuildPopups(MainMenuManager& menu, engine::GameObject* canvas) {
    engine::GameObject* review = W::Panel("ReviewQuestion", canvas, false);
    menu._reviewQuestionPopup = review;
    W::LocalizedLabel("Question", review, "MainMenu_Review_Question", {0, 80, 0});
    M::OnClick(M::MakeButton("YesButton", review, "MainMenu_Yes", {-150, -100, 0}), &menu,
               &MainMenuManager::ReviewStart);
    M::OnClick(M::MakeButton("NoButton", review, "MainMenu_No", {150, -100, 0}), &menu,
               &MainMenuManager::ReviewQuestionHide);

    engine::GameObject* restart = W::Panel("KorvanRestartQuestion", canvas, false);
    menu._korvanRestartQuestion = restart;
    W::LocalizedLabel("Question", restart, "MainMenu_Korvan_RestartQuestion", {0, 80, 0});
    M::OnClick(M::MakeButton("YesButton", restart, "MainMenu_Yes", {-150, -100, 0}), &menu,
               &MainMenuManager::KorvanRestartQuestion_Yes);
    M::OnClick(M::MakeButton("NoButton", restart, "MainMenu_No", {150, -100, 0}), &menu,
               &MainMenuManager::KorvanRestartQuestion_No);
}

// Must run before the controller is added, which takes both results. For the music it returns the
// audio source, not the MusicPlayer, because the volume is set on the source.
MainMenuScene::Audio MainMenuScene::BuildAudio() {
    engine::GameObject* sfx = Objects::Create("SFXPlayer");
    auto* sfxSource = sfx->AddComponent<engine::AudioSource>();
    sfxSource->SetPlayOnAwake(false);
    auto* player = sfx->AddComponent<SFXPlayer>();
    player->_audioClips = SoundEffects();

    engine::GameObject* music = Objects::Create("Music");
    auto* musicSource = music->AddComponent<engine::AudioSource>();
    musicSource->SetPlayOnAwake(false);
    // Silent until the settings fade it in: from 0 the player's own fade-in, longer than
    // theirs, never starts and cannot outlast them.
    musicSource->SetVolume(0.0f);
    music->AddComponent<MusicPlayer>()->_musicClips = MusicTracks();
    return {player, musicSource};
}

}  // namespace velbrook::content
