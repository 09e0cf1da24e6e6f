// The end of a won attempt: the summaries, the coin balance, the unlock screens, the review
// question.
#include <string>
#include <vector>

#include "content/assets/Palette.h"
#include "content/assets/WheelIcons.h"
#include "content/scenes/HudScene.h"
#include "content/scenes/HudWidgets.h"
#include "content/templates/ParkingSensorSets.h"
#include "content/templates/PlateTemplates.h"
#include "content/templates/VehicleCatalog.h"
#include "game/Scripts/UIManager.h"

namespace velbrook::content {

namespace {

using engine::GameObject;
using W = HudWidgets;

/// A caption and the value label beside it.
engine::Text* Row(GameObject* screen, const char* name, const char* captionKey, float y) {
    // Shared by both summaries so their columns line up: caption 200 pixels left of the centre,
    // value 200 right. The value starts empty.
    GameObject* row = W::Panel(name, screen, true, {0, y, 0});
    W::LocalizedLabel("Caption", row, captionKey, {-200, 0, 0});
    return W::Label("Value", row, "", {200, 0, 0});
}

/// A folder of hidden icons, one per item number: the screen shows the announced ones.
GameObject* IconFolder(GameObject* screen, const char* name, const char* titleKey,
                       std::vector<engine::Ref<GameObject>>& icons,
                       const std::vector<std::string>& sprites) {
    // The folder and its icons are hidden separately, so showing an item takes both the folder and
    // its icon.
    GameObject* folder = W::Panel(name, screen, false);
    W::LocalizedLabel("Title", folder, titleKey, {0, 200, 0});
    // The icons are appended, so icon i lands at index i only if the list was empty beforehand.
    for (size_t i = 0; i < sprites.size(); ++i)
        icons.push_back(
            W::Picture("Icon_" + std::to_string(i), folder, sprites[i], {}, false)->gameObject());
    return folder;
}

// Makes names counted from 0: a count of 3 gives the prefix followed by 0, 1 and 2. The sensor
// icons ask for one more than the number of sets, because choice 0 takes a slot too and icon
// numbers then equal choice numbers.
std::vector<std::string> Numbered(const std::string& prefix, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

}  // namespace

// Builds the normal summary, the Korvan one and the coin displays, all hidden. Each summary has
// next and menu buttons at x 300 and -300 and a hidden menu button at 0. The HUD holds all three,
// so it can swap the pair for the single one.
void HudScene::BuildSummaries(UIManager& ui, GameObject* canvas) {
    GameObject* summary =
        W::Picture("SummaryScreen", canvas, "HUD_Panel_Summary", {}, false)->gameObject();
    ui._summaryScreen = summary;
    W::LocalizedLabel("Title", summary, "Ingame_Summary_Title", {0, 330, 0});
    // Go by the captions, not the field names: _levelLabel holds the collisions, _bestTimeCount
    // the penalty, _yourTimeCount the time and _cashEarnedCount the reward.
    ui._levelLabel = Row(summary, "Collisions", "Ingame_Summary_Collisions", 200);
    ui._bestTimeCount = Row(summary, "Penalty", "Ingame_Summary_Penalty", 110);
    ui._yourTimeCount = Row(summary, "Time", "Ingame_Summary_Time", 20);
    ui._cashEarnedCount = Row(summary, "Reward", "Ingame_Summary_Reward", -70);
    engine::Button* x2 = W::MakeButton("X2Button", summary, "Ingame_Summary_X2", {0, -170, 0});
    W::OnClick(x2, &ui, &UIManager::PlayButtonClickSFX);
    W::OnClick(x2, &ui, &UIManager::WatchAdToClaimX2Reward);
    ui._x2ButtonBase = x2->gameObject();
    engine::Button* next = W::MakeButton("NextButton", summary, "Ingame_NextLevel", {300, -300, 0});
    W::OnClick(next, &ui, &UIManager::NextLevel);
    ui._nextButton = next->gameObject();
    engine::Button* menu =
        W::MakeButton("BackToMenuButton", summary, "Ingame_MainMenu", {-300, -300, 0});
    W::OnClick(menu, &ui, &UIManager::GoToMainMenu);
    ui._backToMenuButton = menu->gameObject();
    // After a kind's last level there is no next one: one menu button in the middle.
    engine::Button* last =
        W::MakeButton("MenuButtonOnLastLevel", summary, "Ingame_MainMenu", {0, -300, 0}, false);
    W::OnClick(last, &ui, &UIManager::GoToMainMenu);
    ui._menuButtonOnLastLevel = last->gameObject();
    // Restart isn't kept in a HUD field, so swapping the next and menu buttons leaves it as it is.
    W::OnClick(W::MakeButton("RestartButton", summary, "Ingame_Restart", {0, -400, 0}), &ui,
               &UIManager::RestartLevel);

    // The same layout with two rows instead of four, and a completed picture that starts hidden.
    GameObject* korvan =
        W::Picture("SummaryScreen_Korvan", canvas, "HUD_Panel_Summary", {}, false)->gameObject();
    ui._summaryScreen_Korvan = korvan;
    W::LocalizedLabel("Title", korvan, "MainMenu_GameMode_Korvan", {0, 330, 0});
    ui._levelLabel_Korvan = Row(korvan, "Progress", "Ingame_Korvan_Progress", 150);
    ui._cashEarnedCount_Korvan = Row(korvan, "Reward", "Ingame_Summary_Reward", 30);
    ui._korvancompleted =
        W::Picture("KorvanCompleted", korvan, "HUD_Korvan_Completed", {0, -120, 0}, false)
            ->gameObject();
    W::LocalizedLabel("Caption", ui._korvancompleted.get(), "Ingame_Korvan_Completed");
    engine::Button* nextK = W::MakeButton("NextButton", korvan, "Ingame_NextLevel", {300, -300, 0});
    W::OnClick(nextK, &ui, &UIManager::NextLevel);
    ui._nextButton_Korvan = nextK->gameObject();
    engine::Button* menuK =
        W::MakeButton("BackToMenuButton", korvan, "Ingame_MainMenu", {-300, -300, 0});
    W::OnClick(menuK, &ui, &UIManager::GoToMainMenu);
    ui._backToMenuButton_Korvan = menuK->gameObject();
    engine::Button* lastK =
        W::MakeButton("MenuButtonOnLastLevel", korvan, "Ingame_MainMenu", {0, -300, 0}, false);
    W::OnClick(lastK, &ui, &UIManager::GoToMainMenu);
    ui._menuButtonOnLastLevel_Korvan = lastK->gameObject();

    // Over the summaries and the pause panel, which both show the balance.
    GameObject* coins =
        W::Picture("Coins", canvas, "HUD_Coins", {700, 470, 0}, false)->gameObject();
    // The balance hangs on the canvas and not on a summary, so it can be shown with more than one
    // panel.
    ui._coinsCountObject = coins;
    ui._coinsCountLabel = W::Label("CoinsCount", coins, "0");
    // A separate object 70 pixels under the balance, so the added sum can come and go while the
    // balance stays.
    GameObject* adding = W::Panel("CoinsAdd", canvas, false, {700, 400, 0});
    ui._coinsAddCountObject = adding;
    ui._coinsAddCountLabel = W::Label("CoinsAddCount", adding, "+ 0");
    ui._addMoneyColor = engine::Color(0.35f, 0.9f, 0.35f);
    ui._coinsAddCountLabel->SetColor(ui._addMoneyColor);
}

// Builds the unlock screen, with one folder for each kind of item, and the review question. Icons
// are found by number, so the order in which a list is filled matters: slot and item number must
// agree.
void HudScene::BuildUnlockScreens(UIManager& ui, GameObject* canvas) {
    GameObject* screen =
        W::Picture("NewItemsUnlockedScreen", canvas, "HUD_Panel_Unlock", {}, false)->gameObject();
    ui._newItemsUnlockedScreen = screen;
    W::LocalizedLabel("Title", screen, "Ingame_NewItems_Title", {0, 330, 0});

    // Trailer, truck, bus, survival, challenge.
    const std::vector<std::string> modes{"Icon_Mode_Trailer", "Icon_Mode_Truck", "Icon_Mode_Bus",
                                         "Icon_Mode_Survival", "Icon_Mode_Korvan"};
    ui._newGameModesFolder =
        IconFolder(screen, "GameModes", "Ingame_NewItems_GameMode", ui._gameModesIcons, modes);

    std::vector<std::string> vehicles;
    // Each number gets a slot, even one the catalogue has no entry for: 3 would then become
    // Icon_Vehicle_3. Skipping it would shift the icons after it.
    for (int v = 0; v < VehicleCatalog::VEHICLE_COUNT; ++v) {
        const VehicleDef* def = VehicleCatalog::Find(v);
        vehicles.push_back("Icon_Vehicle_" + (def ? def->model : std::to_string(v)));
    }
    ui._newCarFolder =
        IconFolder(screen, "Cars", "Ingame_NewItems_Vehicle", ui._carIcons, vehicles);

    // Made without IconFolder, because it has one picture that changes instead of an icon for each
    // item.
    GameObject* wheels = W::Panel("Wheels", screen, false);
    W::LocalizedLabel("Title", wheels, "Ingame_NewItems_Wheels", {0, 200, 0});
    // The picture is the unlocked set of the current vehicle, set when announced.
    ui._wheelsIcon = W::Picture("WheelsIcon", wheels, "", {}, false);
    // Picture has just given the image a sprite, so it is cleared until a wheel set is announced.
    ui._wheelsIcon->SetSprite(nullptr);
    ui._wheelsSpritesData = WheelIcons::Asset();
    ui._newWheelsFolder = wheels;

    // The paints share one sprite, repeated PAINT_COUNT times; the loop below tells them apart by
    // tint.
    ui._newColorsFolder = IconFolder(screen, "Colors", "Ingame_NewItems_Paints", ui._colorsIcons,
                                     std::vector<std::string>(Palette::PAINT_COUNT, "Icon_Paint"));
    // Has to follow IconFolder, which fills this list. Colors() needs an entry for each icon, in
    // the same order.
    for (size_t i = 0; i < ui._colorsIcons.size(); ++i)
        ui._colorsIcons[i]->GetComponent<engine::Image>()->SetColor(Palette::Colors()[i]);

    ui._newPlatesFolder = IconFolder(screen, "Plates", "Ingame_NewItems_Plates", ui._platesIcons,
                                     Numbered("Icon_Plate_", PlateTemplates::PLATE_COUNT));
    // By sensor choice: 0 (none) is owned from the start and never announced.
    ui._newSensorsFolder =
        IconFolder(screen, "Sensors", "Ingame_NewItems_Sensors", ui._sensorsIcons,
                   Numbered("Icon_Sensors_", ParkingSensorSets::SET_COUNT + 1));

    W::OnClick(W::MakeButton("ContinueButton", screen, "Ingame_Continue", {0, -330, 0}), &ui,
               &UIManager::HideNewItemUnlockedScreen);

    GameObject* review =
        W::Picture("ReviewQuestionPopup", canvas, "HUD_Panel", {}, false)->gameObject();
    ui._reviewQuestionPopup = review;
    W::LocalizedLabel("Question", review, "Ingame_Review_Question", {0, 150, 0});
    W::OnClick(W::MakeButton("YesButton", review, "Ingame_Review_Yes", {200, -150, 0}), &ui,
               &UIManager::ReviewStart);
    W::OnClick(W::MakeButton("NoButton", review, "Ingame_Review_No", {-200, -150, 0}), &ui,
               &UIManager::ReviewQuestionHide);
}

}  // namespace velbrook::content
