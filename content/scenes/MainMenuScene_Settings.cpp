// The settings screen with its seven steppers, the credits screen, the debug screen that the
// credits hide and the best-time screen, with the main screen's buttons that lead there.
#include <string>

#include "content/common/Objects.h"
#include "content/scenes/MainMenuScene.h"
#include "content/scenes/MenuWidgets.h"
#include "game/Scripts/MainMenuManager.h"

namespace velbrook::content {

using W = HudWidgets;
using M = MenuWidgets;

namespace {

using Stepper = void (MainMenuManager::*)(int);

/// A name, the value the menu writes and the two arrows, bound with -1 and +1.
engine::Text* MakeStepperRow(MainMenuManager& menu, engine::GameObject* screen, const char* name,
                             const char* captionKey, Stepper stepper, float y) {
    // The children sit at offsets from the row: the value at 200 lies midway between the arrows at
    // 50 and 350. With the row at -350, the right arrow comes out at x = 0, which keeps the row's
    // widgets out of the right half.
    engine::GameObject* row = Objects::Create(name, screen, {-350.0f, y, 0.0f});
    W::LocalizedLabel("Name", row, captionKey, {-300, 0, 0});
    engine::Text* value = W::Label("Value", row, "", {200, 0, 0});
    // The member pointer is captured by value because the handler outlives this call; the lambda
    // supplies the step, which a plain click cannot carry.
    M::OnClick(M::MakeButton("Previous", row, "", {50, 0, 0}), &menu,
               [stepper](MainMenuManager& m) { (m.*stepper)(-1); });
    M::OnClick(M::MakeButton("Next", row, "", {350, 0, 0}), &menu,
               [stepper](MainMenuManager& m) { (m.*stepper)(+1); });
    // The caller must store this label in the menu, since the row starts with an empty value and
    // keeps no other link to it.
    return value;
}

/// A developer button with a fixed English caption.
template <class F>
void DebugButton(MainMenuManager& menu, engine::GameObject* screen, const char* name, const char* caption,
                 const engine::Vector3& at, F handler) {
    // The empty caption key makes MakeButton skip its localised label, so the plain one added next
    // is the only caption.
    engine::Button* button = M::MakeButton(name, screen, "", at);
    W::Label("Caption", button->gameObject(), caption);
    // The handler may be a member pointer or a lambda taking the menu; OnClick runs it through
    // std::invoke, which accepts both.
    M::OnClick(button, &menu, handler);
}

void BuildSettingsScreen(MainMenuManager& menu, engine::GameObject* canvas) {
    engine::GameObject* screen = W::Panel("GameSettingsScreen", canvas, false);
    menu._gameSettingsScreen = screen;
    M::OnClick(M::MakeButton("BackButton", screen, "MainMenu_Back", {-820, 460, 0}), &menu,
               &MainMenuManager::BackToMainMenu);
    W::LocalizedLabel("Title", screen, "Settings_Title", {0, 440, 0});
    // The rows fill the left half; the right half is left to the cloud panel and privacy button.
    menu._languageValueLabel =
        MakeStepperRow(menu, screen, "LanguageRow", "Settings_Language", &MainMenuManager::SettingsChangeLanguage, 300);
    // Rows are spaced 100 apart, from 300 down to -300, so a further row would go at -400. The
    // stepper and the label field on a row must belong to the same setting, or the arrows would
    // change one value while another is displayed.
    menu._qualityValueLabel =
        MakeStepperRow(menu, screen, "QualityRow", "Settings_Quality", &MainMenuManager::SettingsChangeQuality, 200);
    menu._fpsValueLabel =
        MakeStepperRow(menu, screen, "FrameRateRow", "Settings_FrameRate", &MainMenuManager::SettingsChangeFPS, 100);
    menu._sfxValueLabel = MakeStepperRow(menu, screen, "SoundEffectsRow", "Settings_SoundEffects",
                                         &MainMenuManager::SettingsChangeSFX, 0);
    menu._musicValueLabel =
        MakeStepperRow(menu, screen, "MusicRow", "Settings_Music", &MainMenuManager::SettingsChangeMusic, -100);
    menu._cameraValueLabel = MakeStepperRow(menu, screen, "CameraRow", "Settings_DefaultCamera",
                                            &MainMenuManager::SettingsChangeCamera, -200);
    menu._autoHoldLabel =
        MakeStepperRow(menu, screen, "AutoHoldRow", "Settings_AutoHold", &MainMenuManager::SettingsChangeAutoHold, -300);
}

void BuildCreditsScreen(MainMenuManager& menu, engine::GameObject* canvas) {
    engine::GameObject* screen = W::Panel("CreditsScreen", canvas, false);
    menu._creditsScreen = screen;
    M::OnClick(M::MakeButton("BackButton", screen, "MainMenu_Back", {-820, 460, 0}), &menu,
               &MainMenuManager::BackToMainMenu);
    // Pressing the title counts as another visit, so five presses can follow each other.
    M::OnClick(M::MakeButton("TitleButton", screen, "Credits_Title", {0, 400, 0}), &menu, &MainMenuManager::Credits);
    W::LocalizedLabel("Text", screen, "Credits_Text", {0, 0, 0});
    // The way into the debug screen: the fifth press in a row shows it.
    engine::Button* debug = M::MakeButton("DebugButton", screen, "", {820, -460, 0}, false);
    W::Label("Caption", debug->gameObject(), "DEBUG");
    M::OnClick(debug, &menu, &MainMenuManager::ScreenChange_to_DebugMenu);
    // The menu gets the whole object and not just the button, so showing it brings up the face,
    // the caption and the click handler together.
    menu._creditsHiddenObject = debug->gameObject();
}

void BuildDebugScreen(MainMenuManager& menu, engine::GameObject* canvas) {
    engine::GameObject* screen = W::Panel("DebugMenuScreen", canvas, false);
    menu._debugMenuScreen = screen;
    M::OnClick(M::MakeButton("BackButton", screen, "MainMenu_Back", {-820, 460, 0}), &menu,
               &MainMenuManager::BackToMainMenu);

    // Values at the edges: the challenge run empty, at its first bonus, complete and past it;
    // each list one level short of its end.
    float y = 350;
    for (int v : {0, 25, 100, 101}) {
        const std::string n = std::to_string(v);
        // The strings behind c_str() are temporaries that live until this statement ends, long
        // enough for the call. For v = 25 they read "KorvanLevels_25" and "KORVAN 25". The lambda
        // copies v, as the loop variable is gone by the time of a press.
        DebugButton(menu, screen, ("KorvanLevels_" + n).c_str(), ("KORVAN " + n).c_str(), {-600, y, 0},
                    [v](MainMenuManager& m) { m.Cheat_SetKorvanLevels(v); });
        // Four buttons land at 350, 250, 150 and 50; y is then reset to 350 for the next column,
        // and the columns stand at x = -600, -200 and 200.
        y -= 100;
    }
    struct Setter {
        const char* name;
        const char* caption;
        int value;
        void (MainMenuManager::*cheat)(int);
    };
    y = 350;
    // Only the first entry has to name its type: that fixes the element type of the list, and the
    // bare braces after it convert to Setter.
    for (const Setter& s : {Setter{"CarLevels_149", "CAR 149", 149, &MainMenuManager::Cheat_SetLevelsFinished},
                            {"TrailerLevels_99", "TRAILER 99", 99, &MainMenuManager::Cheat_SetTraielrLevelsFinished},
                            {"TruckLevels_49", "TRUCK 49", 49, &MainMenuManager::Cheat_SetTruckLevelsFinished},
                            {"BusLevels_49", "BUS 49", 49, &MainMenuManager::Cheat_SetBusLevelsFinished},
                            {"AddMoney_10000", "+10,000 COINS", 10000, &MainMenuManager::Cheat_Add_Money}}) {
        // Value and member pointer are copied into the lambda because s refers to an entry of a
        // temporary list that ends with the loop, while the press comes later.
        DebugButton(menu, screen, s.name, s.caption, {-200, y, 0},
                    [v = s.value, cheat = s.cheat](MainMenuManager& m) { (m.*cheat)(v); });
        y -= 100;
    }
    struct Action {
        const char* name;
        const char* caption;
        void (MainMenuManager::*action)();
    };
    y = 350;
    for (const Action& a : {Action{"ClearSave", "CLEAR SAVE", &MainMenuManager::Cheat_ClearSave},
                            {"LevelsUnlocked", "UNLOCK LEVELS", &MainMenuManager::Cheat_LevelsUnlocked},
                            {"ResetConsent", "RESET CONSENT", &MainMenuManager::Cheat_ResetConsent},
                            {"ToggleFPS", "FPS", &MainMenuManager::Cheat_ToggleFPS},
                            {"BestTimeCheck", "BEST TIMES", &MainMenuManager::ScreenChange_to_BestTimeCheck}}) {
        // These members take no argument, so the pointer itself serves as the handler and needs no
        // lambda around it.
        DebugButton(menu, screen, a.name, a.caption, {200, y, 0}, a.action);
        y -= 100;
    }
}

void BuildBestTimeScreen(MainMenuManager& menu, engine::GameObject* canvas) {
    engine::GameObject* screen = W::Panel("BestTimeCheckScreen", canvas, false);
    menu._bestTimeCheckScreen = screen;
    // Back leads to the debug screen and not to the main menu, because the BEST TIMES button there
    // is what opens this screen.
    M::OnClick(M::MakeButton("BackButton", screen, "MainMenu_Back", {-820, 460, 0}), &menu,
               &MainMenuManager::ScreenChange_to_DebugMenu);
    menu._bestTimeLabel = W::Label("BestTimes", screen, "", {0, 0, 0});
}

}  // namespace

void MainMenuScene::BuildSettingsScreens(MainMenuManager& menu, engine::GameObject* canvas) {
    // The main screen has to be stored in the menu before this call; if it is absent, the two
    // buttons are left out without a message and the screens below are still built.
    if (engine::GameObject* main = menu._mainMenuScreen.get()) {
        M::OnClick(M::MakeButton("SettingsButton", main, "MainMenu_Settings", {500, -250, 0}), &menu,
                   &MainMenuManager::ScreenChange_to_GameSettings);
        M::OnClick(M::MakeButton("CreditsButton", main, "MainMenu_Credits", {860, -440, 0}), &menu,
                   &MainMenuManager::Credits);
    }
    // None of these four reads a field that another one sets: their buttons call members of the
    // menu and hold no screen, so a button may lead to a screen that is built after it.
    BuildSettingsScreen(menu, canvas);
    BuildCreditsScreen(menu, canvas);
    BuildDebugScreen(menu, canvas);
    BuildBestTimeScreen(menu, canvas);
}

}  // namespace velbrook::content
