// The cloud-save panel, a child of the settings screen beside its rows.
#include "content/common/Objects.h"
#include "content/scenes/MainMenuScene.h"
#include "content/scenes/MenuWidgets.h"
#include "game/Scripts/MainMenuManager.h"

namespace velbrook::content {

using W = HudWidgets;
using M = MenuWidgets;

// Builds the panel as a child of the settings screen, so it shows and hides with that screen and
// needs no showing of its own. The warning, the busy label, the toast and the load question start
// hidden inside it.
void MainMenuScene::BuildCloudPanel(MainMenuManager& menu) {
    engine::GameObject* settings = menu._gameSettingsScreen.get();
    // With no settings screen there is nothing to hang the panel on, so the cloud fields of the
    // controller are left as they were.
    if (!settings) return;
    engine::GameObject* panel = W::Panel("CloudPanel", settings, true, {600, -300, 0});

    engine::GameObject* warning = W::Panel("CloudWarningPanel", panel, false, {0, 120, 0});
    menu.cloudWarningPanel = warning;
    menu.cloudWarningText = W::Label("CloudWarningText", warning, "");

    engine::Text* busy = W::Label("CloudBusyLabel", panel, "", {0, 60, 0});
    busy->gameObject()->SetActive(false);
    menu._cloudBusyLabel = busy;

    // The usable-cloud set, and in its place a connect button that runs the sync.
    engine::Button* sync = M::MakeButton("CloudSyncButton", panel, "Cloud_SyncButton", {-220, -40, 0}, false);
    M::OnClick(sync, &menu, &MainMenuManager::OnSyncButtonPressed);
    engine::Button* save = M::MakeButton("CloudSaveButton", panel, "Cloud_SaveButton", {0, -40, 0}, false);
    M::OnClick(save, &menu, &MainMenuManager::OnSaveToCloudButtonPressed);
    engine::Button* load = M::MakeButton("CloudLoadButton", panel, "Cloud_LoadButton", {220, -40, 0}, false);
    M::OnClick(load, &menu, &MainMenuManager::OnLoadFromCloudButtonPressed);
    // These three start hidden and the connect button starts shown, so the panel opens in its
    // not-ready look.
    menu._syncReadyButtons = {sync->gameObject(), save->gameObject(), load->gameObject()};
    // Connect takes the same place as the save button, {0, -40}, so the two sets must not be shown
    // together.
    engine::Button* connect = M::MakeButton("CloudConnectButton", panel, "Cloud_ConnectButton", {0, -40, 0});
    M::OnClick(connect, &menu, &MainMenuManager::OnSyncButtonPressed);
    menu._syncNotReadyButtons = {connect->gameObject()};

    engine::GameObject* toast = W::Panel("CloudToast", panel, false, {0, -140, 0});
    menu._cloudToast = toast;
    menu._cloudToastLabel = W::Label("CloudToastLabel", toast, "");

    // The offset cancels the panel's own {600, -300}: 600 - 600 = 0 and -300 + 300 = 0, which puts
    // the question at the centre of the settings screen.
    engine::GameObject* popup = W::Panel("CloudLoadConfirmation", panel, false, {-600, 300, 0});
    menu._loadConfirmationPopup = popup;
    W::LocalizedLabel("Question", popup, "Cloud_LoadQuestion", {0, 80, 0});
    M::OnClick(M::MakeButton("YesButton", popup, "MainMenu_Yes", {-150, -100, 0}), &menu,
               &MainMenuManager::OnLoadFromCloud_Yes);
    M::OnClick(M::MakeButton("NoButton", popup, "MainMenu_No", {150, -100, 0}), &menu,
               &MainMenuManager::OnLoadFromCloud_No);
}

}  // namespace velbrook::content
