// The driving controls and what the HUD shows over the level while driving.
#include <string>

#include "content/common/Objects.h"
#include "content/scenes/HudScene.h"
#include "content/scenes/HudWidgets.h"
#include "content/scenes/TimedPopup.h"
#include "game/Scripts/Small/GearChangeButton.h"
#include "game/Scripts/UI/SliderPedals.h"
#include "game/Scripts/UIManager.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/PedalInput.h"
#include "platform/vehicle/SteeringWheelInput.h"
#include "platform/vehicle/TrailerHitch.h"
#include "platform/vehicle/VehicleController.h"

namespace velbrook::content {

namespace {

using engine::GameObject;
using engine::Vector3;
using W = HudWidgets;

// The canvas is 1920 x 1080 around the screen's centre; the wheel's pointer maths wants its
// centre in screen pixels from the bottom-left corner.
constexpr float kScreenHalfWidth = 960.0f;
constexpr float kScreenHalfHeight = 540.0f;
// The picture and the pointer maths both use this one value, so the wheel and its touch centre
// move together.
const Vector3 kWheelAt{-680.0f, -270.0f, 0.0f};

const engine::Color kSelectedGearColor{1.0f, 0.78f, 0.1f};

/// How long the popups over the level stay up.
constexpr float kStartPopupSeconds = 2.5f;
// The added-time popup and the parking popup both use this, so a change here alters the two of
// them.
constexpr float kSurvivalPopupSeconds = 1.5f;

void GoesAfter(GameObject* popup, float seconds) {
    popup->AddComponent<TimedPopup>()->showSeconds = seconds;
}

}  // namespace

// Builds what the player touches while driving under one panel, kept as _ingameControls. The HUD's
// fields get the objects it has to reach later, and the buttons get listeners that call its
// methods. BuildGearSelector and BuildPedals return their roots for the tutorial list below.
void HudScene::BuildControls(UIManager& ui, GameObject* canvas) {
    GameObject* controls = W::Panel("IngameControls", canvas);
    ui._ingameControls = controls;

    GameObject* wheel =
        W::Picture("SteeringWheel", controls, "HUD_SteeringWheel", kWheelAt)->gameObject();
    auto* wheelInput = wheel->AddComponent<engine::SteeringWheelInput>();
    // With the wheel at (-680, -270) the centre comes to 960 - 680 = 280 and 540 - 270 = 270
    // pixels from the bottom-left corner.
    wheelInput->centerX = kScreenHalfWidth + kWheelAt.x;
    wheelInput->centerY = kScreenHalfHeight + kWheelAt.y;

    GameObject* gears = BuildGearSelector(ui, controls);
    GameObject* pedals = BuildPedals(controls);
    // Nothing to drive with while the tutorial talks.
    ui._controlsToHideForTutorial = {wheel, gears, pedals};

    GameObject* top = W::Panel("TopBar", controls, true, {0, 480, 0});
    ui._timer = W::Label("Timer", top, "00:00");
    W::OnClick(W::MakeButton("PauseButton", top, "", {860, 0, 0}), &ui, &UIManager::PauseGame);
    // A bare corner of the screen: not for players.
    engine::Button* debug = W::MakeButton("DebugButton", top, "", {-900, 20, 0});
    W::OnClick(debug, &ui, &UIManager::PlayButtonClickSFX);
    W::OnClick(debug, &ui, &UIManager::ToggleDebugMenu);

    GameObject* mirrorButtons = W::Panel("MirrorButtons", controls, true, {-860, 240, 0});
    W::OnClick(W::MakeButton("RearMirrorButton", mirrorButtons, "", {0, 60, 0}), &ui,
               &UIManager::ToggleRearMirror);
    W::OnClick(W::MakeButton("SideMirrorsButton", mirrorButtons, "", {0, -60, 0}), &ui,
               &UIManager::ToggleSideMirrors);

    engine::Button* hitch = W::MakeButton("TrailerAttachButton", controls, "Ingame_TrailerAttach",
                                          {560, 120, 0}, false);
    W::OnClick(hitch, &ui, &UIManager::TrailerAttach);
    // The HUD does its part of hitching up; the driven vehicle's hitch makes the joint.
    hitch->onClick.AddListener([] {
        // The vehicle is looked up at the tap, not when the HUD is built, so it is whichever one
        // is active then. Without an active vehicle, or a hitch among its children, this listener
        // does nothing.
        if (engine::VehicleController* vehicle = engine::VehicleController::ActiveVehicle())
            if (auto* towHitch = vehicle->GetComponentInChildren<engine::TrailerHitch>())
                towHitch->Attach();
    });
    ui._trailerAttachButtonBase = hitch->gameObject();
    ui._trailerAttachButtonDisconnected =
        W::Picture("Disconnected", hitch->gameObject(), "HUD_Trailer_InRange", {}, false)
            ->gameObject();
    ui._trailerAttachButtonOutline =
        W::Picture("Outline", hitch->gameObject(), "HUD_Outline", {}, false)->gameObject();
}

// Builds the slider and the four letter buttons. A change of the slider reaches SwitchGear through
// its listener; a tap on a letter only sets the slider's value and never calls the HUD itself.
// Returns the selector's root.
GameObject* HudScene::BuildGearSelector(UIManager& ui, GameObject* controls) {
    GameObject* selector = W::Panel("GearSelector", controls, true, {560, -180, 0});

    GameObject* sliderObject = W::Picture("GearSlider", selector, "HUD_GearSlider")->gameObject();
    auto* slider = sliderObject->AddComponent<engine::Slider>();
    // Set before the listener below is added, so the starting value can't call SwitchGear through
    // it while the gear buttons don't exist yet.
    slider->SetValue(SLIDER_NEUTRAL);
    ui._gearChangeSlider = slider;
    engine::Ref<UIManager> hud = &ui;
    // The new value is ignored because SwitchGear is called without arguments. The Ref is checked
    // on each change, so with the HUD gone nothing happens.
    slider->onValueChanged.AddListener([hud](float) {
        if (UIManager* target = hud.get()) target->SwitchGear();
    });

    // P, R, N, D: the order the HUD indexes them in; D stands at the top, as on the slider.
    struct Gear {
        const char* name;
        const char* letter;
        float y;
        float slider;
    };
    // A row's place here becomes the button's index in _gearChangeButtons: P is 0, R 1, N 2 and D
    // 3. To change the layout, change y and leave the order alone.
    const Gear gears[] = {
        {"Gear_P", "P", -90.0f, SLIDER_PARK},
        {"Gear_R", "R", -30.0f, SLIDER_REVERSE},
        {"Gear_N", "N", 30.0f, SLIDER_NEUTRAL},
        {"Gear_D", "D", 90.0f, SLIDER_DRIVE},
    };
    GameObject* buttons = W::Panel("GearButtons", selector, true, {90, 0, 0});
    // One handle is shared by all four buttons. It starts at y 30, the height of N, to agree with
    // the slider's starting value.
    GameObject* handle =
        W::Picture("ShiftHandle", buttons, "HUD_ShiftHandle", {0, 30, 0})->gameObject();
    for (const Gear& g : gears) {
        engine::Button* tap = W::MakeButton(g.name, buttons, "", {0, g.y, 0});
        GameObject* go = tap->gameObject();
        auto* button = go->AddComponent<GearChangeButton>();
        button->_gearNameMesh_notSelected = W::Label("Letter", go, g.letter)->gameObject();
        engine::Text* selected = W::Label("Letter_Selected", go, g.letter);
        selected->SetColor(kSelectedGearColor);
        selected->gameObject()->SetActive(false);
        button->_gearNameMesh_selected = selected->gameObject();
        button->_gearShiftHandle = handle;
        ui._gearChangeButtons.push_back(button);
        // A tap on a letter moves the slider there, so the slider stays the one way to shift.
        engine::Ref<engine::Slider> target = slider;
        // Copied out of the table because the listener runs after this function's local array is
        // gone.
        const float at = g.slider;
        tap->onClick.AddListener([target, at] {
            if (engine::Slider* s = target.get()) s->SetValue(at);
        });
    }
    // The outlines sit at y 90 and -90, the heights of D and P in the table above, and have to
    // move with them.
    ui._driveGearOutline =
        W::Picture("DriveGearOutline", buttons, "HUD_Outline", {0, 90, 0}, false)->gameObject();
    ui._outlineParkObject =
        W::Picture("ParkGearOutline", buttons, "HUD_Outline", {0, -90, 0}, false)->gameObject();
    return selector;
}

// Builds brake and throttle from one table. Each is a picture with a 3D pedal as its child, and
// its PedalInput is pointed at the SliderPedals on the same object. On the canvas the brake lies
// at x 730 - 110 = 620 and the throttle at 840.
GameObject* HudScene::BuildPedals(GameObject* controls) {
    GameObject* pedals = W::Panel("Pedals", controls, true, {730, -330, 0});
    struct Pedal {
        const char* name;
        engine::PedalInput::Pedal input;
        float x;
    };
    const Pedal list[] = {
        {"BrakePedal", engine::PedalInput::Pedal::Brake, -110.0f},
        {"ThrottlePedal", engine::PedalInput::Pedal::Throttle, 110.0f},
    };
    for (const Pedal& p : list) {
        GameObject* go =
            W::Picture(p.name, pedals, std::string("HUD_") + p.name, {p.x, 0, 0})->gameObject();
        auto* slider = go->AddComponent<SliderPedals>();
        GameObject* pedal3d = Objects::Create("Pedal3D", go);
        Objects::AddMesh(pedal3d,
                         std::string("Pedal_") +
                             (p.input == engine::PedalInput::Pedal::Brake ? "Brake" : "Throttle"),
                         "PedalMetal");
        slider->Pedal3DObject = pedal3d;
        auto* input = go->AddComponent<engine::PedalInput>();
        input->pedal = p.input;
        input->slider = slider;
    }
    return pedals;
}

// Builds what the HUD shows but the player doesn't touch. It hangs on its own panel beside the
// controls, not inside _ingameControls. The status panel itself is shown, and each group directly
// inside it starts hidden.
void HudScene::BuildStatus(UIManager& ui, GameObject* canvas) {
    GameObject* status = W::Panel("Status", canvas);

    // Two levels of hiding: the container, and the rear and side mirrors within it. The left and
    // right pictures are built shown, so the side group is one switch for the pair.
    GameObject* mirrors = W::Panel("Mirrors", status, false);
    ui._mirrorsContainer = mirrors;
    ui._rearViewMirror =
        W::Picture("RearViewMirror", mirrors, "HUD_Mirror_Rear", {0, 420, 0}, false)->gameObject();
    GameObject* side = W::Panel("SideViewMirrors", mirrors, false);
    ui._sideViewMirrors = side;
    W::Picture("LeftMirror", side, "HUD_Mirror_Left", {-700, 300, 0});
    W::Picture("RightMirror", side, "HUD_Mirror_Right", {700, 300, 0});

    // At y 400 the timer is almost level with the rear mirror at 420, which is why a separate
    // object inside this base does the moving.
    GameObject* survival = W::Panel("SurvivalTimerBase", status, false, {0, 400, 0});
    ui._survivalTimerBase = survival;
    // Slides down out of the rear mirror's way.
    GameObject* mover = W::Panel("SurvivalTimerMover", survival);
    ui._survivalMovableTimerBase = mover->transform();
    ui._survivalTimer = W::Label("SurvivalTimer", mover, "00:00");
    ui._normalTimerColor = engine::Color::white();
    ui._shortTimerColor = engine::Color(1.0f, 0.25f, 0.2f);
    ui._survivalTimer->SetColor(ui._normalTimerColor);
    // A child of the mover, so it stays 70 pixels below the timer when that slides.
    GameObject* added = W::Panel("SurvivalAddedTime", mover, false, {0, -70, 0});
    ui._survivalAddedTimeBase = added;
    GoesAfter(added, kSurvivalPopupSeconds);
    ui._survivalAddedTimer = W::Label("SurvivalAddedTimer", added, "+00:00");

    GameObject* parked = W::Panel("ParkingSuccessfulPopupBase", status, false, {0, 200, 0});
    ui._parkingSuccessfulPopupBase = parked;
    GoesAfter(parked, kSurvivalPopupSeconds);
    ui._parkingSuccessfulPopup = W::Label("ParkingSuccessfulPopup", parked, "0/0");

    GameObject* countdown =
        W::Picture("Countdown", status, "HUD_Countdown", {0, 100, 0}, false)->gameObject();
    W::LocalizedLabel("Caption", countdown, "Ingame_HoldPosition");
    ui._countdownObject = countdown;

    GameObject* wrongWay =
        W::Picture("WrongWayNotification", status, "HUD_Notification", {0, 250, 0}, false)
            ->gameObject();
    W::LocalizedLabel("Caption", wrongWay, "Ingame_ParkedWrongWay");
    ui._notification = wrongWay;

    GameObject* popup =
        W::Picture("LevelStartPopup", status, "HUD_LevelStartPopup", {0, 150, 0}, false)
            ->gameObject();
    ui._levelStartPopups = popup;
    GoesAfter(popup, kStartPopupSeconds);
    ui._startPopupLevelNumber = W::Label("LevelNumber", popup, "", {0, -40, 0});
    ui._startPopupLevelLabel = W::Label("LevelCaption", popup, "", {0, 40, 0});
}

}  // namespace velbrook::content
