/*
 * Moves the save between the local player record and the cloud slot, in both directions. Uploads
 * take the record's exported bytes to SaveCloudBytes; the download hands the slot's bytes to the
 * record's import. The throttled upload and the download share _cloudReadThisLaunch: until a read
 * has set it, a throttled upload must first read the slot and compare. Outcomes reach the caller
 * through the optional callbacks.
 */
#include "game/Scripts/CloudSaving/CloudSaveManager.h"

#include "game/Scripts/PlayerDataManager.h"
#include "platform/core/Time.h"

namespace velbrook {

// With a minimum of 60 and a last save at 100, a call at 130 is throttled (30 < 60) and one at 160
// is not.
bool CloudSaveManager::ShouldThrottleCloudUpload() const {
    // Real time: the throttle runs on while a level is paused.
    return engine::Time::realtimeSinceStartup() - _lastCloudSaveTime < _minSecondsBetweenCloudUploads;
}

void CloudSaveManager::SaveCurrentLocalToCloudIfAvailableThrottled(const std::string& description,
                                                                   OnSuccess onSuccess, OnError onError) {
    const char* refusal = nullptr;
    PlayerDataManager* record = nullptr;
    // The first failing check gives the text, and the record is looked up only once the others
    // pass.
    if (!CanUseCloud())
        refusal = "Cloud is not available.";
    else if (_isSyncing)
        refusal = "Cloud sync is in progress.";
    else if (ShouldThrottleCloudUpload())
        refusal = "Cloud upload throttled.";
    else if (!(record = Singleton<PlayerDataManager>::Instance()))
        refusal = "PlayerDataManager instance is missing.";
    if (refusal) {
        if (onError) onError(refusal);
        return;
    }
    // Exported before any cloud read, so a later upload sends the save as it stood at this call.
    Bytes local = record->ExportCurrentSaveBytes();
    if (_cloudReadThisLaunch) {
        SaveCloudBytes(local, description, std::move(onSuccess), std::move(onError));
        return;
    }
    // After a failed start-up read the slot may hold progress this launch never saw: read it
    // first, and let the local save go only where the sync would. A refusal leaves the slot
    // unread, so the next milestone or pause reads it again.
    static constexpr const char* NOT_READ = "Cloud save has not been read by a sync this launch.";
    // The callbacks are copied, not moved, because both answers need onError.
    LoadCloudBytes(
        [this, local, description, onSuccess, onError](const Bytes& cloudBytes) {
            const SyncDecision decision = DecideSyncCase(!local.empty(), local, cloudBytes);
            if (!decision.UploadsLocal() && decision.caseNumber != 8) {
                if (onError) onError(NOT_READ);
                return;
            }
            // Set before the upload, so a failed upload does not cost the next attempt another
            // read.
            _cloudReadThisLaunch = true;
            SaveCloudBytes(local, description, onSuccess, onError);
        },
        [onError](const std::string&) {
            if (onError) onError(NOT_READ);
        });
}

void CloudSaveManager::TrySaveOnAppPause() {
    // Repeats the conditions up front so that an ordinary pause returns without logging a warning.
    if (!CanUseCloud() || _isSyncing || _isSavingCloud || _isLoadingCloud || ShouldThrottleCloudUpload()) return;
    SaveCurrentLocalToCloudIfAvailableThrottled(
        "Background/pause cloud save", [] { engine::Log::Info("Background cloud save success."); },
        [](const std::string& error) { engine::Log::Warning("Background cloud save skipped/failed: " + error); });
}

// Applies neither the throttle nor the read-first step here.
void CloudSaveManager::SaveCurrentLocalToCloud(OnSuccess onSuccess, OnError onError) {
    PlayerDataManager* record = Singleton<PlayerDataManager>::Instance();
    if (!record) {
        if (onError) onError("PlayerDataManager instance is missing.");
        return;
    }
    SaveCloudBytes(record->ExportCurrentSaveBytes(), "Manual/auto cloud save", std::move(onSuccess),
                   std::move(onError));
}

void CloudSaveManager::LoadCloudIntoLocal(OnSuccess onSuccess, OnError onError) {
    if (!Singleton<PlayerDataManager>::Instance()) {
        if (onError) onError("PlayerDataManager instance is missing.");
        return;
    }
    LoadCloudBytes(
        [this, onSuccess, onError](const Bytes& bytes) {
            // Set ahead of the empty check: an empty slot also counts as read.
            _cloudReadThisLaunch = true;
            if (bytes.empty()) {
                if (onError) onError("Cloud returned empty save bytes.");
                return;
            }
            // Cloud bytes are outside input: the import validates and repairs them.
            PlayerDataManager* record = Singleton<PlayerDataManager>::Instance();
            // Looked up again, as the record may have gone by the time the answer arrives.
            if (!record || !record->ImportSaveBytes(bytes, true)) {
                if (onError) onError("Failed to import cloud save bytes into local save.");
                return;
            }
            record->NotifyPlayerDataReloaded();
            if (onSuccess) onSuccess();
        },
        onError);
}

}  // namespace velbrook
