#include "game/Scripts/PlayerDataManager.h"
#include "platform/services/GameServices.h"

namespace velbrook {

// Signed out, the unlock is lost; it comes again when its condition holds again.
void PlayerDataManager::UnlockAchievement(const std::string& _id) {
    engine::GameServices& services = engine::GameServices::Get();
    if (!services.IsAuthenticated()) return;
    services.ReportProgress(_id, 100.0, [](bool) {});
}

}  // namespace velbrook
