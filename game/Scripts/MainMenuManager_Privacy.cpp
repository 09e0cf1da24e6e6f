// The settings screen's privacy-options button and the two consent popups.
#include "game/Scripts/MainMenuManager.h"
#include "game/Scripts/MainMenuShared.h"
#include "platform/services/ConsentService.h"

namespace velbrook {

using menu_detail::SetShown;

// The button starts hidden and is shown only when the consent service answers Required, so any
// other status keeps it out of sight. UpdateSettingsScreen runs this on each refresh, which picks
// up a changed status.
void MainMenuManager::UpdatePrivacyButton() {
    SetShown(_privacyButton, false);
    if (engine::ConsentService::Get().GetPrivacyOptionsRequirementStatus() ==
        engine::PrivacyOptionsRequirementStatus::Required)
        SetShown(_privacyButton, true);
}

void MainMenuManager::ShowPrivacyForm() {
    engine::Log::Info("Showing privacy options form.");
    // The no-consent popup would otherwise stay up along with the form. The helper closes both
    // popups, so the no-internet one goes too if it is open.
    if (_popupNoConsent && _popupNoConsent->activeSelf()) HideConsentOrInternetMessage();
    // The form may close after the menu has gone, so its answer only logs.
    engine::ConsentService::Get().ShowPrivacyOptionsForm(
        [](std::optional<engine::ConsentError> error) {
            if (error)
                engine::Log::Error("Error showing privacy options form with error: " +
                                   error->Message);
        });
}

void MainMenuManager::ShowNoConsentMessage() {
    SetShown(_popupNoConsent, true);
}
void MainMenuManager::ShowNoInternetMessage() {
    SetShown(_popupNoInternet, true);
}

// Closes both popups without asking which is open; SetShown skips one that is not set in the
// scene.
void MainMenuManager::HideConsentOrInternetMessage() {
    SetShown(_popupNoConsent, false);
    SetShown(_popupNoInternet, false);
}

void MainMenuManager::NoInternetTryAgain() {
    HideConsentOrInternetMessage();
}

void MainMenuManager::Cheat_ResetConsent() {
    engine::ConsentService::Get().Reset();
}

}  // namespace velbrook
