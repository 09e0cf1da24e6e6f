/*
 * Applies frame-rate and sound-effect settings to the engine and the player object, ignoring
 * unknown frame-rate options.
 */
#include "game/Scripts/GameSettings.h"

#include "game/Scripts/Small/SFXPlayer.h"
#include "platform/core/Application.h"
#include "platform/core/Core.h"

namespace velbrook {

void GameSettings::ApplyFrameRate(int option) {
    if (option >= 0 && option < FRAME_RATE_OPTIONS) engine::Application::SetTargetFrameRate(FRAME_RATES[option]);
}

void GameSettings::ApplySoundEffectsLevel(SFXPlayer* sfx, int level) {
    if (!sfx) return;
    if (level == 0) {
        sfx->gameObject()->SetActive(false);
        return;
    }
    // Undoes an earlier level 0. The casts below avoid integer division: level 3 gives 0.6, not 0.
    sfx->gameObject()->SetActive(true);
    sfx->SetVolume(static_cast<float>(level) / static_cast<float>(SOUND_LEVELS));
}

}  // namespace velbrook
