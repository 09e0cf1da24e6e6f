#include "content/scenes/HudScene.h"

#include "content/common/Objects.h"
#include "content/scenes/HudWidgets.h"
#include "content/scenes/SceneNames.h"
#include "content/scenes/SceneTransitions.h"
#include "game/Scripts/Small/MusicPlayer.h"
#include "game/Scripts/Small/SFXPlayer.h"
#include "game/Scripts/UIManager.h"
#include "platform/render/Camera.h"
#include "platform/services/LocalizationTable.h"

namespace velbrook::content {

std::vector<std::shared_ptr<engine::AudioClip>> HudScene::SoundEffects() {
    struct Entry {
        const char* name;
        float seconds;
    };
    // In clip-number order.
    static constexpr Entry kClips[CLIP_COUNT] = {
        {"UI_Click", 0.12f},          {"Summary_Reward", 2.4f},    {"Level_Failed", 1.8f},
        {"Summary_Unlock", 1.6f},     {"Summary_CoinCount", 0.6f}, {"ContinueOffer_Question", 1.2f},
        {"Gear_DriveNeutral", 0.25f}, {"Gear_ReversePark", 0.25f},
    };
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    for (const Entry& e : kClips) clips.push_back(engine::AudioClip::Create(e.name, e.seconds));
    return clips;
}

std::vector<std::shared_ptr<engine::AudioClip>> HudScene::MusicTracks() {
    return {engine::AudioClip::Create("Music_Level_Cruise", 142.0f),
            engine::AudioClip::Create("Music_Level_Sundown", 128.0f),
            engine::AudioClip::Create("Music_Level_Backstreet", 156.0f)};
}

void HudScene::Register() {
    engine::SceneManager::Register(SceneNames::HUD, [] { Build(); });
}

UIManager* HudScene::Build() {
    // The labels read their texts as they come up; the table must be there to answer.
    engine::LocalizationTable::Get();

    // The world finds the controller by this object's name.
    auto* ui = Objects::Create(UI_MANAGER)->AddComponent<UIManager>();

    // Drawn over each vehicle camera once the HUD has stacked it there.
    auto* uiCamera = Objects::Create("UICamera")->AddComponent<engine::Camera>();
    uiCamera->SetRenderType(engine::CameraRenderType::Overlay);
    ui->_uiCamera = uiCamera;

    // The scene buttons (menu, restart, next level) change scene through this one.
    ui->_sceneTransition = SceneTransitions::Create("SceneTransition");

    // Sibling order is drawing order: controls, then what lies over them, then the dark
    // overlay, then the panels that come up over it.
    engine::GameObject* canvas = Objects::Create("Canvas");
    BuildControls(*ui, canvas);
    BuildStatus(*ui, canvas);
    engine::Image* overlay =
        HudWidgets::Picture("BackdropOverlay", canvas, "HUD_Backdrop", {}, false);
    overlay->SetColor(engine::Color::black().WithAlpha(0.65f));
    ui->_backdropOverlay = overlay->gameObject();
    BuildTutorial(*ui, canvas);
    BuildPause(*ui, canvas);
    BuildFailScreens(*ui, canvas);
    BuildSummaries(*ui, canvas);
    BuildUnlockScreens(*ui, canvas);

    BuildAudio(*ui);
    return ui;
}

void HudScene::BuildAudio(UIManager& ui) {
    engine::GameObject* sfx = Objects::Create("SFXPlayer");
    auto* sfxSource = sfx->AddComponent<engine::AudioSource>();
    sfxSource->SetPlayOnAwake(false);
    auto* player = sfx->AddComponent<SFXPlayer>();
    player->_audioClips = SoundEffects();
    ui._sfxPlayer = player;

    engine::GameObject* music = Objects::Create("Music");
    auto* musicSource = music->AddComponent<engine::AudioSource>();
    musicSource->SetPlayOnAwake(false);
    // Silent until the settings fade it in: from 0 the player's own fade-in, longer than
    // theirs, never starts and cannot outlast them.
    musicSource->SetVolume(0.0f);
    music->AddComponent<MusicPlayer>()->_musicClips = MusicTracks();
    ui._musicPlayer = musicSource;
}

}  // namespace velbrook::content
