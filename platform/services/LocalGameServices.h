#pragma once

#include "platform/services/GameServices.h"

namespace engine {

/// The game services on this machine: the player counts as signed in unless the setting
/// "game_services_signed_in" is 0, in which case both sign-ins are turned down (the manual one
/// as Canceled). Completed achievements are kept in "achievements.json" of the persistent
/// folder.
class LocalGameServices final : public GameServices {
public:
    static constexpr const char* SIGNED_IN_SETTING = "game_services_signed_in";
    static constexpr const char* ACHIEVEMENTS_FILE = "achievements.json";

protected:
    bool AutomaticSignInAnswer() override;
    SignInStatus ManualSignInAnswer() override;
    void OnProgressTaken(const ProgressReport& report) override;

private:
    static bool SignInAllowed();
};

}  // namespace engine
