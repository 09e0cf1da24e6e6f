#pragma once

namespace velbrook {

class SFXPlayer;

/// The player's settings table (`PlayerDataManager::GetGameSettings`): its cells and the rules
/// that the menu's settings screen and the level's settings panel both apply to them.
struct GameSettings {
    GameSettings() = delete;

    // Cells of the settings table.
    static constexpr int LANGUAGE = 1;
    static constexpr int QUALITY = 2;
    static constexpr int FRAME_RATE = 3;
    static constexpr int SFX_LEVEL = 4;
    static constexpr int MUSIC_LEVEL = 5;
    static constexpr int START_CAMERA = 6;
    static constexpr int REVIEW_DONE = 7;
    static constexpr int AUTO_HOLD = 13;

    /// Sound-effect and music levels run 0 (off) to 5.
    static constexpr int SOUND_LEVELS = 5;

    /// Frame-rate options 0 to 3 keep their meaning: 60, 30, 120 and 144 frames a second.
    static constexpr int FRAME_RATE_OPTIONS = 4;
    static constexpr int FRAME_RATES[FRAME_RATE_OPTIONS] = {60, 30, 120, 144};
    /// The stepper walks the rates in order (options 1, 0, 2, 3) and wraps; an unknown option
    /// stays as it is.
    static constexpr int StepFrameRateOption(int option, int step) {
        constexpr int next[FRAME_RATE_OPTIONS] = {2, 0, 3, 1};
        constexpr int previous[FRAME_RATE_OPTIONS] = {1, 3, 0, 2};
        if (option < 0 || option >= FRAME_RATE_OPTIONS) return option;
        return step >= 1 ? next[option] : previous[option];
    }

    /// The music volume of a settings level (full volume is half the source's range).
    static constexpr float MUSIC_FULL_VOLUME = 0.5f;
    static constexpr float MusicVolume(int level) {
        return static_cast<float>(level) / static_cast<float>(SOUND_LEVELS) * MUSIC_FULL_VOLUME;
    }

    /// Sets the engine's target frame rate of a known option; another option changes nothing.
    static void ApplyFrameRate(int option);
    /// Level 0 switches the sound-effect player's object off; another level switches it on at
    /// that share of full volume. A missing player is skipped.
    static void ApplySoundEffectsLevel(SFXPlayer* sfx, int level);

    /// Localisation keys of quality levels 0 to 3.
    static constexpr const char* QUALITY_KEYS[] = {"Settings_Quality_Low", "Settings_Quality_Medium",
                                                   "Settings_Quality_High", "Settings_Quality_Ultra"};
};

}  // namespace velbrook
