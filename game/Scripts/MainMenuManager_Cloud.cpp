// The cloud-save panel of the settings screen and the start-up sync's call into the cloud.
#include <memory>

#include "game/Scripts/CloudSaving/CloudSaveManager.h"
#include "game/Scripts/MainMenuManager.h"
#include "game/Scripts/MainMenuShared.h"

namespace velbrook {

using menu_detail::Localized;
using menu_detail::SetShown;
using menu_detail::SetText;
using CloudState = CloudSaveManager::CloudAvailabilityState;
using CloudAction = CloudSaveManager::CloudSyncAction;

namespace {

// Seconds a toast stays up before the delayed HideCloudToast takes it down.
constexpr float TOAST_SECONDS = 2.0f;

}  // namespace

// Hands the start-up sync to the cloud manager. False means there is no manager and neither
// callback will run, so the caller has to carry on by itself; true means the answer comes through
// the callbacks.
bool MainMenuManager::StartupSyncWithCloudManager(SyncComplete onComplete, SyncError onError) {
    CloudSaveManager* cloud = Singleton<CloudSaveManager>::Instance();
    if (!cloud) return false;
    // The result is dropped: onComplete learns that the sync ended, not which way the data went.
    // An empty onComplete is allowed for here, while onError is passed on as it came.
    cloud->TryStartupSyncOnce([onComplete](const CloudSaveManager::CloudSyncResult&) {
        if (onComplete) onComplete();
    }, onError);
    return true;
}

// Ready is the one state that offers the sync button; any other state shows the manager's own
// message in the warning panel. Without a manager the panel stays as it was.
void MainMenuManager::RefreshCloudUI() {
    CloudSaveManager* cloud = Singleton<CloudSaveManager>::Instance();
    if (!cloud) return;
    if (cloud->AvailabilityState() == CloudState::Ready) {
        SetShown(cloudWarningPanel, false);
        SetSyncButtonActive(true);
        return;
    }
    SetText(cloudWarningText, cloud->GetCloudAvailabilityMessage());
    SetShown(cloudWarningPanel, true);
    SetSyncButtonActive(false);
}

void MainMenuManager::OnSyncButtonPressed() {
    CloudSaveManager* cloud = Singleton<CloudSaveManager>::Instance();
    if (!cloud) {
        ShowCloudError(Localized("Cloud_Error"));
        return;
    }
    // Must come before the call below: a callback that runs at once would otherwise hide the label
    // first and then have it put up again with nothing left to hide it.
    ShowCloudBusy(Localized("Cloud_Syncing"));
    // The answers may come after the menu has gone: then only the manager's state changes.
    engine::Ref<MainMenuManager> self = this;
    // A result that follows an error of the same sync is no success, whatever its action.
    auto failed = std::make_shared<bool>(false);
    cloud->InitializeAuthenticateAndSync(
        [self, failed](const CloudSaveManager::CloudSyncResult& result) {
            MainMenuManager* menu = self.get();
            if (!menu) return;
            // Comes before any message, because ShowCloudError writes to the same label and a
            // later hide would wipe the error out.
            menu->HideCloudBusy();
            engine::Log::Info("SYNC UI RESULT: action=" + std::string(CloudSaveManager::ActionName(result.Action)) +
                              " message=" + result.Message);
            // CloudButtonFailed has already put the error's own text on the label; the general
            // failure text now replaces it. The sync button stays off on this path.
            if (*failed) {
                menu->ShowCloudError(Localized("Cloud_SyncFailed"));
                return;
            }
            switch (result.Action) {
                case CloudAction::None:
                case CloudAction::KeptLocal:
                case CloudAction::KeptCloud:
                    menu->ShowCloudToast(Localized("Cloud_ProgressUpToDate"));
                    menu->SetSyncButtonActive(true);
                    break;
                case CloudAction::UploadedLocalToCloud:
                    menu->ShowCloudToast(Localized("Cloud_ProgressSaved"));
                    menu->SetSyncButtonActive(true);
                    break;
                case CloudAction::DownloadedCloudToLocal:
                    menu->ShowCloudToast(Localized("Cloud_ProgressLoaded"));
                    menu->SetSyncButtonActive(true);
                    // Of the handled actions this one alone redraws the menu, since the local data
                    // now comes from the cloud and the values on screen are out of date.
                    menu->RefreshAllFromPlayerData();
                    break;
                // The error paths do not call SetSyncButtonActive(true), so the not-ready buttons
                // that ShowCloudBusy brought up stay until something like RefreshCloudUI decides
                // again.
                default:
                    menu->ShowCloudError(Localized("Cloud_SyncFailed"));
                    break;
            }
        },
        [self, failed](const std::string& error) {
            *failed = true;
            CloudButtonFailed(self, error);
        });
}

void MainMenuManager::OnSaveToCloudButtonPressed() {
    // No reload here: saving sends the local progress out, so the menu has nothing new to show.
    RunCloudButtonAction("Cloud_Connecting", "Cloud_ProgressSaved", false,
                         [](CloudSaveManager& cloud, auto onDone, auto onError) {
                             cloud.SaveCurrentLocalToCloud(std::move(onDone), std::move(onError));
                         });
}

// Nothing is loaded yet; the popup's Yes handler starts the load and its No handler just closes
// the popup.
void MainMenuManager::OnLoadFromCloudButtonPressed() { ShowCloudConfirmLoadPopup(); }

void MainMenuManager::OnLoadFromCloud_No() { HideCloudConfirmLoadPopup(); }

void MainMenuManager::OnLoadFromCloud_Yes() {
    HideCloudConfirmLoadPopup();
    RunCloudButtonAction("Cloud_LoadingFromCloud", "Cloud_ProgressLoaded", true,
                         [](CloudSaveManager& cloud, auto onDone, auto onError) {
                             cloud.LoadCloudIntoLocal(std::move(onDone), std::move(onError));
                         });
}

// Shared path of the save and load buttons: busy label, sign-in, then the given action with a done
// and an error callback. doneKey is kept as a bare pointer until the answer arrives, so pass a
// string literal or something that lives as long.
void MainMenuManager::RunCloudButtonAction(const char* busyKey, const char* doneKey, bool reload,
                                           CloudButtonAction action) {
    CloudSaveManager* cloud = Singleton<CloudSaveManager>::Instance();
    if (!cloud) {
        ShowCloudError(Localized("Cloud_Error"));
        return;
    }
    ShowCloudBusy(Localized(busyKey));
    engine::Ref<MainMenuManager> self = this;
    cloud->InitializeAndAuthenticate([self, cloud, doneKey, reload, action](bool success,
                                                                           const std::string& message) {
        // A failed sign-in ends here with its message on the label; the action is not started.
        if (!success) {
            CloudButtonFailed(self, message);
            return;
        }
        // The menu is not checked before this call, so a save or load goes ahead even if the menu
        // has gone; just the screen steps in the callbacks are skipped.
        action(
            *cloud,
            [self, doneKey, reload] {
                MainMenuManager* menu = self.get();
                if (!menu) return;
                menu->HideCloudBusy();
                menu->ShowCloudToast(Localized(doneKey));
                menu->SetSyncButtonActive(true);
                if (reload) menu->RefreshAllFromPlayerData();
            },
            [self](const std::string& error) { CloudButtonFailed(self, error); });
    });
}

// Common end of the failed requests. It takes the reference instead of using this, so a late
// answer does nothing once the menu is gone. Hiding comes first because the error goes on the busy
// label.
void MainMenuManager::CloudButtonFailed(const engine::Ref<MainMenuManager>& self, const std::string& error) {
    if (MainMenuManager* menu = self.get()) {
        menu->HideCloudBusy();
        menu->ShowCloudError(error);
    }
}

// ---- panel steps ----

void MainMenuManager::SetSyncButtonActive(bool active) {
    // The two lists are opposites: with active false the ready buttons hide and the not-ready ones
    // show, so one call never leaves both sets up.
    for (const auto& button : _syncReadyButtons) SetShown(button, active);
    for (const auto& button : _syncNotReadyButtons) SetShown(button, !active);
}

void MainMenuManager::ShowCloudBusy(const std::string& text) {
    SetSyncButtonActive(false);
    if (engine::Text* label = _cloudBusyLabel.get()) {
        label->gameObject()->SetActive(true);
        label->SetText(text);
    }
}

void MainMenuManager::HideCloudBusy() {
    if (engine::Text* label = _cloudBusyLabel.get()) label->gameObject()->SetActive(false);
}

// Borrows the busy label for the error. Unlike a toast it starts no timer, so the text stays until
// the label is hidden or written again.
void MainMenuManager::ShowCloudError(const std::string& text) {
    if (engine::Text* label = _cloudBusyLabel.get()) {
        label->gameObject()->SetActive(true);
        label->SetText(text);
    }
}

void MainMenuManager::ShowCloudToast(const std::string& text) {
    SetText(_cloudToastLabel, text);
    SetShown(_cloudToast, true);
    // A second toast stays its full time from its own start.
    CancelInvoke("HideCloudToast");
    // The name must match the one cancelled above. With toasts at 0 s and 1.5 s, the first timer
    // would hide the second toast at 2 s, after half a second; cancelled, the toast goes at 3.5 s.
    Invoke("HideCloudToast", TOAST_SECONDS, [this] { HideCloudToast(); });
}

void MainMenuManager::HideCloudToast() { SetShown(_cloudToast, false); }

void MainMenuManager::ShowCloudConfirmLoadPopup() { SetShown(_loadConfirmationPopup, true); }

void MainMenuManager::HideCloudConfirmLoadPopup() { SetShown(_loadConfirmationPopup, false); }

}  // namespace velbrook
