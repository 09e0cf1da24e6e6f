#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {
class GameObject;
}

namespace velbrook {
class UIManager;
}

namespace velbrook::content {

/// The level HUD scene "IngameUI": the HUD's controller on the object "UIManager" with every
/// object it refers to (driving controls, clocks, mirrors, popups, tutorial, pause and settings,
/// fail screens, summaries and unlock screens), its overlay camera, its scene transition, the
/// sound-effect player and the level music. The buttons call the controller's handlers.
///
/// Built by area: HudScene.cpp (the scene, the controller and the shared pieces),
/// _Controls.cpp (steering wheel, pedals, gear selector, top bar, mirrors, clocks and popups),
/// _Panels.cpp (tutorial, pause, settings, debug, fail screens), _Summary.cpp (summaries,
/// unlock screens, review question).
class HudScene {
public:
    HudScene() = delete;

    static constexpr const char* UI_MANAGER = "UIManager";

    /// Clip numbers of the HUD's sound-effect player, as the HUD plays them.
    enum Clip {
        CLICK = 0,
        SUMMARY_REWARD = 1,
        LEVEL_FAILED = 2,
        SUMMARY_UNLOCK = 3,
        SUMMARY_COIN_COUNT = 4,
        CONTINUE_OFFER = 5,
        GEAR_DRIVE_NEUTRAL = 6,
        GEAR_REVERSE_PARK = 7,
        CLIP_COUNT = 8,
    };

    /// Gear slider positions, the middle of each gear's band; D is at the top (0), P at the
    /// bottom (1). The slider rests on N, where every attempt starts.
    static constexpr float SLIDER_DRIVE = 0.1f;
    static constexpr float SLIDER_NEUTRAL = 0.3f;
    static constexpr float SLIDER_REVERSE = 0.55f;
    static constexpr float SLIDER_PARK = 0.85f;

    /// Messages of each tutorial, in showing order.
    static constexpr int TUTORIAL_CAR_MESSAGES = 3;
    static constexpr int TUTORIAL_TRAILER_MESSAGES = 3;
    static constexpr int TUTORIAL_OTHER_MESSAGES = 2;

    /// The clip list of the HUD's sound-effect player, by clip number.
    static std::vector<std::shared_ptr<engine::AudioClip>> SoundEffects();
    static std::vector<std::shared_ptr<engine::AudioClip>> MusicTracks();
    static void Register();
    /// Makes the scene's objects in the scene being built; answers the HUD's controller.
    static UIManager* Build();

private:
    static void BuildAudio(UIManager& ui);
    // HudScene_Controls.cpp
    static void BuildControls(UIManager& ui, engine::GameObject* canvas);
    static engine::GameObject* BuildGearSelector(UIManager& ui, engine::GameObject* controls);
    static engine::GameObject* BuildPedals(engine::GameObject* controls);
    static void BuildStatus(UIManager& ui, engine::GameObject* canvas);
    // HudScene_Panels.cpp
    static void BuildTutorial(UIManager& ui, engine::GameObject* canvas);
    static void BuildPause(UIManager& ui, engine::GameObject* canvas);
    static void BuildFailScreens(UIManager& ui, engine::GameObject* canvas);
    // HudScene_Summary.cpp
    static void BuildSummaries(UIManager& ui, engine::GameObject* canvas);
    static void BuildUnlockScreens(UIManager& ui, engine::GameObject* canvas);
};

}  // namespace velbrook::content
