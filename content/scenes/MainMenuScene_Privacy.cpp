/*
 * Adds the privacy button to the settings screen and builds the consent and connection popups,
 * both with a button bound to the same retry handler; menu._gameSettingsScreen must be set before
 * this runs, because the privacy button is parented to it.
 */
#include "content/scenes/MainMenuScene.h"
#include "content/scenes/MenuWidgets.h"
#include "game/Scripts/MainMenuManager.h"

namespace velbrook::content {

using W = HudWidgets;
using M = MenuWidgets;

void MainMenuScene::BuildPrivacy(MainMenuManager& menu, engine::GameObject* canvas) {
    // Hidden until the settings screen's refresh finds privacy options required.
    engine::Button* privacy = M::MakeButton("PrivacyButton", menu._gameSettingsScreen.get(),
                                            "MainMenu_Privacy", {0, -420, 0}, false);
    menu._privacyButton = privacy->gameObject();
    M::OnClick(privacy, &menu, &MainMenuManager::ShowPrivacyForm);

    struct Popup {
        const char* name;
        const char* messageKey;
        // A reference to the menu's own field, so the assignment in the loop fills the menu and
        // not a copy held by the table.
        engine::Ref<engine::GameObject>& field;
    };
    for (const Popup& p :
         {Popup{"PopupNoConsent", "MainMenu_NoConsent_Message", menu._popupNoConsent},
          Popup{"PopupNoInternet", "MainMenu_NoInternet_Message", menu._popupNoInternet}}) {
        engine::GameObject* popup = W::Panel(p.name, canvas, false);
        p.field = popup;
        W::LocalizedLabel("Message", popup, p.messageKey, {0, 80, 0});
        M::OnClick(M::MakeButton("TryAgainButton", popup, "MainMenu_TryAgain", {0, -100, 0}), &menu,
                   &MainMenuManager::NoInternetTryAgain);
    }
}

}  // namespace velbrook::content
