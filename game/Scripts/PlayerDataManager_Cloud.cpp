#include "game/Scripts/CloudSaving/CloudSaveManager.h"
#include "game/Scripts/PlayerDataManager.h"

namespace velbrook {

void PlayerDataManager::TryCloudSaveAfterMilestone(const std::string& description,
                                                   bool ignoreThrottle) {
    RequestCloudUpload(CloudUploadReason::Milestone, description, ignoreThrottle);
}

// The one place where the record hands uploads to the cloud save: milestone uploads
// (throttled unless ignoreThrottle) and the upload after the pause and quit saves, which
// names no slot description of its own.
void PlayerDataManager::RequestCloudUpload(CloudUploadReason reason, const std::string& description,
                                           bool ignoreThrottle) {
    // Reading the instance creates the manager on first use; none once it has shut down.
    CloudSaveManager* cloud = Singleton<CloudSaveManager>::Instance();
    if (reason == CloudUploadReason::AppPause) {
        if (cloud) cloud->TrySaveOnAppPause();
        return;
    }
    if (!cloud) {
        engine::Log::Warning("CloudSaveManager.Instance is null, skipping cloud save.");
        return;
    }
    auto success = [description] { engine::Log::Info("[CloudSave] Success: " + description); };
    if (ignoreThrottle) {
        cloud->SaveCurrentLocalToCloud(success, [description](const std::string& error) {
            engine::Log::Warning("[CloudSave] Failed: " + description + " | " + error);
        });
        return;
    }
    cloud->SaveCurrentLocalToCloudIfAvailableThrottled(description, success, [description](const std::string& error) {
        engine::Log::Warning("[CloudSave] Skipped/failed: " + description + " | " + error);
    });
}

}  // namespace velbrook
