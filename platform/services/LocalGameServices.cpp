/*
 * Takes both sign-in answers from one setting, read afresh at each call, and records finished
 * achievements in a state file.
 */
#include "platform/services/LocalGameServices.h"

#include "platform/services/ServiceStateFile.h"
#include "platform/services/Settings.h"

namespace engine {

bool LocalGameServices::SignInAllowed() { return Settings::GetInt(SIGNED_IN_SETTING, 1) != 0; }

bool LocalGameServices::AutomaticSignInAnswer() { return SignInAllowed(); }

SignInStatus LocalGameServices::ManualSignInAnswer() {
    return SignInAllowed() ? SignInStatus::Success : SignInStatus::Canceled;
}

void LocalGameServices::OnProgressTaken(const ProgressReport& report) {
    // Partial progress such as 99.5 is not stored; 120 would be stored as 100.
    if (report.percent >= 100.0) ServiceStateFile(ACHIEVEMENTS_FILE).SetInt(report.id, 100);
}

}  // namespace engine
