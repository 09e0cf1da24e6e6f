// The panels that come up over the dark overlay: tutorial, pause, settings, debug, failure.
#include <string>
#include <vector>

#include "content/scenes/HudScene.h"
#include "content/scenes/HudWidgets.h"
#include "game/Scripts/UIManager.h"
#include "platform/ui/LocalizedText.h"

namespace velbrook::content {

namespace {

using engine::GameObject;
using W = HudWidgets;

/// A settings row: caption, value label, and the two steppers.
engine::Text* SettingsRow(UIManager& ui, GameObject* screen, const char* name,
                          const char* captionKey, float y, void (UIManager::*step)(int)) {
    GameObject* row = W::Panel(name, screen, true, {0, y, 0});
    W::LocalizedLabel("Caption", row, captionKey, {-300, 0, 0});
    engine::Text* value = W::Label("Value", row, "", {150, 0, 0});
    // The stepping method comes as a member pointer and is called on the HUD with -1 or 1. Each
    // listener holds its own copy, so it stays valid after this function returns.
    W::OnClick(W::MakeButton("DownButton", row, "", {40, 0, 0}), &ui,
               [step](UIManager& u) { (u.*step)(-1); });
    W::OnClick(W::MakeButton("UpButton", row, "", {260, 0, 0}), &ui,
               [step](UIManager& u) { (u.*step)(1); });
    return value;
}

/// The restart and main-menu buttons every end-of-attempt panel offers.
void LeaveButtons(UIManager& ui, GameObject* screen, float y) {
    W::OnClick(W::MakeButton("RestartButton", screen, "Ingame_Restart", {-200, y, 0}), &ui,
               &UIManager::RestartLevel);
    W::OnClick(W::MakeButton("MenuButton", screen, "Ingame_MainMenu", {200, y, 0}), &ui,
               &UIManager::GoToMainMenu);
}

}  // namespace

// Builds the messages of all the listed tutorials at once, each hidden, and files them in one HUD
// list per tutorial. A single next button is shared between the lists.
void HudScene::BuildTutorial(UIManager& ui, GameObject* canvas) {
    GameObject* tutorial = W::Panel("Tutorial", canvas);
    struct List {
        const char* name;
        int count;
        // A reference to the HUD's own vector, so filling it through the table fills the HUD.
        std::vector<engine::Ref<GameObject>>& field;
    };
    // The name goes into the localisation key as well as the object names: the second Car message
    // uses Tutorial_Car_2. Raising a count therefore calls for a text under each new number.
    const List lists[] = {
        {"Car", TUTORIAL_CAR_MESSAGES, ui._tutorialMessages},
        {"Trailer", TUTORIAL_TRAILER_MESSAGES, ui._tutorialMessages_Trailer},
        {"Truck", TUTORIAL_OTHER_MESSAGES, ui._tutorialMessages_Truck},
        {"Bus", TUTORIAL_OTHER_MESSAGES, ui._tutorialMessages_Bus},
        {"Survival", TUTORIAL_OTHER_MESSAGES, ui._tutorialMessages_Survival},
        {"Korvan", TUTORIAL_OTHER_MESSAGES, ui._tutorialMessages_Korvan},
    };
    for (const List& list : lists) {
        GameObject* group = W::Panel(std::string("Messages_") + list.name, tutorial);
        // Messages are numbered from 1 but stored from 0, so Message_1 is at index 0 of a list
        // that started empty.
        for (int i = 1; i <= list.count; ++i) {
            const std::string number = std::to_string(i);
            GameObject* panel =
                W::Picture("Message_" + number, group, "HUD_TutorialPanel", {0, 120, 0}, false)
                    ->gameObject();
            W::LocalizedLabel("Text", panel, std::string("Tutorial_") + list.name + "_" + number);
            list.field.push_back(panel);
        }
    }

    // Made without a caption because the HUD needs the label and its LocalizedText, and MakeButton
    // returns only the button. The label is added separately below.
    engine::Button* next = W::MakeButton("TutorialNextButton", tutorial, "", {0, -300, 0}, false);
    W::OnClick(next, &ui, &UIManager::PlayButtonClickSFX);
    W::OnClick(next, &ui, &UIManager::Tutorial_ShowNextMessage);
    ui._tutorialNextButton = next->gameObject();
    // The last message turns this into the play button.
    engine::Text* label = W::LocalizedLabel("Label", next->gameObject(), "Ingame_Tutorial_Next");
    ui._tutorialNextButtonLabel = label;
    // LocalizedLabel puts this component on the label's own object, so the lookup finds it there.
    ui._tutorialNextButtonLocalize = label->GetComponent<engine::LocalizedText>();
}

// Builds the pause, settings and debug panels, each hidden and each a direct child of the canvas,
// so that none depends on another being shown.
void HudScene::BuildPause(UIManager& ui, GameObject* canvas) {
    GameObject* pause = W::Picture("PauseScreen", canvas, "HUD_Panel", {}, false)->gameObject();
    ui._pauseScreen = pause;
    W::LocalizedLabel("Title", pause, "Ingame_Pause_Title", {0, 300, 0});
    // Resume calls the same PauseGame as the pause button in the top bar, so a change to that
    // method affects both.
    W::OnClick(W::MakeButton("ResumeButton", pause, "Ingame_Pause_Resume", {0, 150, 0}), &ui,
               &UIManager::PauseGame);
    W::OnClick(W::MakeButton("SettingsButton", pause, "Ingame_Pause_Settings", {0, 30, 0}), &ui,
               &UIManager::TogglePauseSettings);
    LeaveButtons(ui, pause, -150);

    GameObject* settings =
        W::Picture("PauseSettingsScreen", canvas, "HUD_Panel", {}, false)->gameObject();
    ui._pauseSettingsScreen = settings;
    W::LocalizedLabel("Title", settings, "Ingame_Settings_Title", {0, 320, 0});
    // The four rows are 120 pixels apart, from 180 down to -180, and differ only in name, caption,
    // field and stepping method.
    ui._qualityValueLabel = SettingsRow(ui, settings, "Quality", "Ingame_Settings_Quality", 180,
                                        &UIManager::SettingsChangeQuality);
    ui._fpsValueLabel = SettingsRow(ui, settings, "FrameRate", "Ingame_Settings_FrameRate", 60,
                                    &UIManager::SettingsChangeFPS);
    ui._sfxValueLabel = SettingsRow(ui, settings, "SoundEffects", "Ingame_Settings_SoundEffects",
                                    -60, &UIManager::SettingsChangeSFX);
    ui._musicValueLabel = SettingsRow(ui, settings, "Music", "Ingame_Settings_Music", -180,
                                      &UIManager::SettingsChangeMusic);
    // Back runs the same method as the button that leads here from the pause panel.
    W::OnClick(W::MakeButton("BackButton", settings, "Ingame_Back", {0, -320, 0}), &ui,
               &UIManager::TogglePauseSettings);

    // Debug texts are shown as they are, unlocalised.
    GameObject* debug = W::Picture("DebugScreen", canvas, "HUD_Panel", {}, false)->gameObject();
    ui._debugScreen = debug;
    W::Label("Title", debug, "DEBUG", {0, 300, 0});
    engine::Button* close = W::MakeButton("CloseButton", debug, "", {0, -300, 0});
    W::OnClick(close, &ui, &UIManager::PlayButtonClickSFX);
    W::OnClick(close, &ui, &UIManager::ToggleDebugMenu);
}

// Builds two hidden failure panels that share their picture, their buttons and the layout. They
// differ in object name, title and the HUD field that holds them.
void HudScene::BuildFailScreens(UIManager& ui, GameObject* canvas) {
    GameObject* failed =
        W::Picture("FailedScreen", canvas, "HUD_Panel_Failed", {}, false)->gameObject();
    ui._failedScreen = failed;
    W::LocalizedLabel("Title", failed, "Ingame_LevelFailed", {0, 250, 0});
    LeaveButtons(ui, failed, -200);

    GameObject* korvan =
        W::Picture("FailedScreen_Korvan", canvas, "HUD_Panel_Failed", {}, false)->gameObject();
    ui._failedScreen_Korvan = korvan;
    W::LocalizedLabel("Title", korvan, "Ingame_Korvan_Failed", {0, 250, 0});
    LeaveButtons(ui, korvan, -200);
}

}  // namespace velbrook::content
