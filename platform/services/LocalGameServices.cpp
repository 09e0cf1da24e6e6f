/*
 * Answers both kinds of sign-in from one stored setting and keeps completed achievements in a
 * local file.
 */
#include "platform/services/LocalGameServices.h"

#include "platform/services/Settings.h"

namespace engine {

bool LocalGameServices::SignInAllowed() { return Settings::GetInt(SIGNED_IN_SETTING, 1) != 0; }

bool LocalGameServices::AutomaticSignInAnswer() { return SignInAllowed(); }

SignInStatus LocalGameServices::ManualSignInAnswer() {
    return SignInAllowed() ? SignInStatus::Success : SignInStatus::Canceled;
}

bool LocalGameServices::KeepProgress(const ProgressReport& report) {
    // A report of 99.9 is taken without being stored; 100 or more must be stored, as 100, to be
    // taken.
    return report.percent < 100.0 || achievements_.SetInt(report.id, 100);
}

}  // namespace engine
