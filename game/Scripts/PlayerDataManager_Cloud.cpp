#include "game/Scripts/PlayerDataManager.h"

namespace velbrook {

void PlayerDataManager::TryCloudSaveAfterMilestone(const std::string& description,
                                                   bool ignoreThrottle) {
    RequestCloudUpload(CloudUploadReason::Milestone, description, ignoreThrottle);
}

// The one place where the record hands uploads to the cloud save: milestone uploads
// (throttled unless ignoreThrottle) and the upload after the pause and quit saves. The
// cloud-save manager that serves them does not exist in the game yet, so every request ends
// here; when it does, this reads its Instance (skipping with a warning when it has shut down)
// and calls the throttled, unthrottled or pause upload by reason.
void PlayerDataManager::RequestCloudUpload(CloudUploadReason reason, const std::string& description,
                                           bool ignoreThrottle) {
    (void)reason;
    (void)description;
    (void)ignoreThrottle;
}

}  // namespace velbrook
