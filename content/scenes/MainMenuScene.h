#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {
class GameObject;
}

namespace engine {
class AudioSource;
}

namespace velbrook {
class MainMenuManager;
class SFXPlayer;
}

namespace velbrook::content {

/// The menu scene "MainMenu": the menu's controller on the object "MainMenuManager" with every
/// object it refers to (screens, popups, mode tiles, the five level lists, the free-drive tiles,
/// the coin counter), its scene transition, the showroom with every garage vehicle, the
/// sound-effect player and the menu music. Every screen is hidden at build: the start-up shows
/// the main screen, or nothing when the first session goes straight into car level 1.
///
/// Built by area: MainMenuScene.cpp (the scene, main screen, popups, audio),
/// _Showroom.cpp (vehicles, turntable, camera), _Lists.cpp (mode tiles, level lists, free drive,
/// challenge), _Settings.cpp (settings, credits, debug and best-time screens).
class MainMenuScene {
public:
    MainMenuScene() = delete;

    static constexpr const char* MANAGER = "MainMenuManager";

    /// Clip numbers of the menu's sound-effect player.
    enum Clip { CLICK = 0, PURCHASE = 1, COIN_COUNT = 3, CLIP_COUNT = 4 };

    /// Levels in each list: the game's level totals come from these.
    static constexpr int CAR_LEVELS = 150;
    static constexpr int TRAILER_LEVELS = 100;
    static constexpr int TRUCK_LEVELS = 50;
    static constexpr int BUS_LEVELS = 50;
    static constexpr int SURVIVAL_LEVELS = 18;
    static constexpr int LEVELS_PER_PAGE = 21;
    static constexpr int VEHICLES = 15;

    static void Register();
    /// Builds the scene's objects into the scene being built; returns the controller.
    static MainMenuManager* Build();

    static std::vector<std::shared_ptr<engine::AudioClip>> SoundEffects();
    static std::vector<std::shared_ptr<engine::AudioClip>> MusicTracks();

private:
    static void BuildMainScreen(MainMenuManager& menu, engine::GameObject* canvas);
    static void BuildPopups(MainMenuManager& menu, engine::GameObject* canvas);
    /// Settings, credits, debug and best-time screens, and the main screen's ways to them.
    static void BuildSettingsScreens(MainMenuManager& menu, engine::GameObject* canvas);
    struct Audio {
        SFXPlayer* sfx;
        engine::AudioSource* music;
    };
    static Audio BuildAudio();
    static void BuildShowroom(MainMenuManager& menu);
    static void BuildModeScreen(MainMenuManager& menu, engine::GameObject* canvas);
    static void BuildLevelLists(MainMenuManager& menu, engine::GameObject* canvas);
    static void BuildFreeDrive(MainMenuManager& menu, engine::GameObject* canvas);
    static void BuildKorvanScreen(MainMenuManager& menu, engine::GameObject* canvas);
    /// The garage screen, its panels and rows, the stats panel and the coin popup
    /// (MainMenuScene_Garage.cpp).
    static void BuildGarage(MainMenuManager& menu, engine::GameObject* canvas);
    /// The settings screen's privacy button and the consent popups (MainMenuScene_Privacy.cpp).
    static void BuildPrivacy(MainMenuManager& menu, engine::GameObject* canvas);
    /// The cloud-save panel, under the settings screen (MainMenuScene_Cloud.cpp).
    static void BuildCloudPanel(MainMenuManager& menu);
};

}  // namespace velbrook::content
