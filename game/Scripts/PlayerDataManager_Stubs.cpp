// The record's consent, review and achievement steps until those services are in the game.
// Each does the least; the area's own file replaces it.
#include "game/Scripts/PlayerDataManager.h"

namespace velbrook {

void PlayerDataManager::Initialize() {
    _currentTestVehicle = 0;
    InitializeAdsAndConsentIfNeeded();
}

// No consent service yet: the flow only marks itself started, once per launch.
void PlayerDataManager::InitializeAdsAndConsentIfNeeded() {
    if (_adsInitializationStarted) return;
    _adsInitializationStarted = true;
}

// Nothing asks for a review yet.
bool PlayerDataManager::ShowReviewQuestion() { return false; }

// No review flow to start yet.
void PlayerDataManager::StartReviewProcess() {}

// No achievements to report to yet.
void PlayerDataManager::UnlockAchievement(const std::string& _id) { (void)_id; }

}  // namespace velbrook
