#pragma once

#include "platform/services/GameServices.h"
#include "platform/services/ServiceStateFile.h"

namespace engine {

/// The game services on this machine: the player counts as signed in unless the setting
/// "game_services_signed_in" is 0, in which case both sign-ins are turned down (the manual one
/// as Canceled). Completed achievements are kept in "achievements.json" of the persistent
/// folder; a completion that cannot be written there is not taken.
class LocalGameServices final : public GameServices {
public:
    static constexpr const char* SIGNED_IN_SETTING = "game_services_signed_in";
    static constexpr const char* ACHIEVEMENTS_FILE = "achievements.json";

protected:
    bool AutomaticSignInAnswer() override;
    SignInStatus ManualSignInAnswer() override;
    bool KeepProgress(const ProgressReport& report) override;

private:
    static bool SignInAllowed();

    ServiceStateFile achievements_{ACHIEVEMENTS_FILE};
};

}  // namespace engine
