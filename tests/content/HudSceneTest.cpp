// The HUD scene on its own: what its controller refers to, and the controls' wiring.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/scenes/HudScene.h"
#include "game/Scripts/Small/GearChangeButton.h"
#include "game/Scripts/Small/SFXPlayer.h"
#include "game/Scripts/UI/SliderPedals.h"
#include "game/Scripts/UIManager.h"
#include "platform/feedback/SceneTransition.h"
#include "platform/render/Camera.h"
#include "platform/services/LocalizationTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/LocalizedText.h"
#include "platform/vehicle/PlayerDrivingInput.h"
#include "platform/vehicle/SteeringWheelInput.h"
#include "platform/vehicle/TrailerHitch.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/content/ContentFixture.h"
#include "tests/platform/vehicle/VehicleScene.h"

using namespace engine;
using velbrook::UIManager;
using velbrook::content::HudScene;

namespace content_test {
namespace {

// Each test here loads the scene itself through LoadHud and then inspects live objects. The static
// helpers only read the scene, so they can be called in any order once it is loaded.
class HudSceneTest : public ContentFixture {
protected:
    /// The HUD scene alone, started, in a car level past the tutorial.
    UIManager* LoadHud() {
        // The record is filled in before the scene loads because the HUD reads it while starting.
        // With level 7 set here, the start popup's number reads "7"; set after the load, it would
        // come too late.
        auto* record = velbrook::Singleton<velbrook::PlayerDataManager>::Instance();
        record->_currentMode = 1;
        record->_currentLevel = 7;
        SceneManager::LoadScene("IngameUI");
        // Lets the HUD's start run, since the tests read texts and active flags that it writes.
        Step(2);
        GameObject* go = GameObject::Find(HudScene::UI_MANAGER);
        // A missing controller object gives null instead of a crash, so each caller asserts the
        // result before using it.
        return go ? go->GetComponent<UIManager>() : nullptr;
    }
    // Flattens the scene by walking the transforms under each root. The true argument takes in
    // inactive objects too, without which the panels that start hidden would drop out of the
    // button and label checks.
    static std::vector<GameObject*> AllObjects(const Scene& scene) {
        std::vector<GameObject*> out;
        for (GameObject* root : scene.GetRootGameObjects())
            for (Transform* t : root->GetComponentsInChildren<Transform>(true))
                out.push_back(t->gameObject());
        return out;
    }
    /// Set, alive, and an object of the HUD's own scene.
    static ::testing::AssertionResult InHud(const GameObject* go) {
        // Null is tested first because the next check reads the object's scene. Returning an
        // AssertionResult rather than a bool lets the failure say which of the two conditions
        // broke.
        if (!go) return ::testing::AssertionFailure() << "not set";
        if (go->scene().name() != "IngameUI")
            return ::testing::AssertionFailure() << "in scene " << go->scene().name();
        return ::testing::AssertionSuccess();
    }
    // Null on either side gives false, so an unset field shows up as a failed expectation instead
    // of a null dereference.
    static bool IsBelow(const GameObject* go, const GameObject* ancestor) {
        return go && ancestor && go->transform()->IsChildOf(ancestor->transform());
    }
};

// Walks the controller's references in groups: objects, labels, single components, gear buttons,
// tutorial controls and numbered lists. References are asserted before they are followed, so one
// that is unset stops the test at its own name.
TEST_F(HudSceneTest, TheControllerRefersToObjectsOfItsOwnSceneEachInItsStartingState) {
    UIManager* ui = LoadHud();
    ASSERT_NE(ui, nullptr);
    // A second controller would make the lookup by name ambiguous and leave two objects driving
    // the same HUD.
    EXPECT_EQ(FindObjectsOfType<UIManager>().size(), 1u);

    struct Object {
        const char* field;
        // A pointer to member lets one loop read each field straight from the controller. The
        // string beside it serves only to name the field in a failure.
        Ref<GameObject> UIManager::*member;
        bool shown;  // after the HUD's start, with no vehicle yet
    };
    // The last column is compared with activeSelf, the object's own flag. A button marked true can
    // therefore still be invisible under a hidden screen, and it appears as soon as that screen is
    // switched on.
    const Object objects[] = {
        {"_levelStartPopups", &UIManager::_levelStartPopups, false},
        {"_tutorialNextButton", &UIManager::_tutorialNextButton, false},
        {"_ingameControls", &UIManager::_ingameControls, true},
        {"_driveGearOutline", &UIManager::_driveGearOutline, false},
        {"_outlineParkObject", &UIManager::_outlineParkObject, false},
        {"_mirrorsContainer", &UIManager::_mirrorsContainer, false},
        {"_rearViewMirror", &UIManager::_rearViewMirror, false},
        {"_sideViewMirrors", &UIManager::_sideViewMirrors, false},
        {"_debugScreen", &UIManager::_debugScreen, false},
        {"_pauseScreen", &UIManager::_pauseScreen, false},
        {"_pauseSettingsScreen", &UIManager::_pauseSettingsScreen, false},
        {"_summaryScreen", &UIManager::_summaryScreen, false},
        {"_failedScreen", &UIManager::_failedScreen, false},
        {"_reviewQuestionPopup", &UIManager::_reviewQuestionPopup, false},
        {"_coinsCountObject", &UIManager::_coinsCountObject, false},
        {"_coinsAddCountObject", &UIManager::_coinsAddCountObject, false},
        {"_notification", &UIManager::_notification, false},
        {"_newItemsUnlockedScreen", &UIManager::_newItemsUnlockedScreen, false},
        {"_newGameModesFolder", &UIManager::_newGameModesFolder, false},
        {"_newCarFolder", &UIManager::_newCarFolder, false},
        {"_newColorsFolder", &UIManager::_newColorsFolder, false},
        {"_newWheelsFolder", &UIManager::_newWheelsFolder, false},
        {"_newPlatesFolder", &UIManager::_newPlatesFolder, false},
        {"_newSensorsFolder", &UIManager::_newSensorsFolder, false},
        {"_nextButton_Korvan", &UIManager::_nextButton_Korvan, true},
        {"_backToMenuButton_Korvan", &UIManager::_backToMenuButton_Korvan, true},
        {"_menuButtonOnLastLevel_Korvan", &UIManager::_menuButtonOnLastLevel_Korvan, false},
        {"_summaryScreen_Korvan", &UIManager::_summaryScreen_Korvan, false},
        {"_failedScreen_Korvan", &UIManager::_failedScreen_Korvan, false},
        {"_korvancompleted", &UIManager::_korvancompleted, false},
        {"_nextButton", &UIManager::_nextButton, true},
        {"_backToMenuButton", &UIManager::_backToMenuButton, true},
        {"_menuButtonOnLastLevel", &UIManager::_menuButtonOnLastLevel, false},
        {"_backdropOverlay", &UIManager::_backdropOverlay, false},
        {"_x2ButtonBase", &UIManager::_x2ButtonBase, true},
        {"_countdownObject", &UIManager::_countdownObject, false},
        {"_trailerAttachButtonBase", &UIManager::_trailerAttachButtonBase, false},
        {"_trailerAttachButtonDisconnected", &UIManager::_trailerAttachButtonDisconnected, false},
        {"_trailerAttachButtonOutline", &UIManager::_trailerAttachButtonOutline, false},
        {"_survivalAddedTimeBase", &UIManager::_survivalAddedTimeBase, false},
        {"_survivalTimerBase", &UIManager::_survivalTimerBase, false},
        {"_parkingSuccessfulPopupBase", &UIManager::_parkingSuccessfulPopupBase, false},
    };
    // Remembers the objects already met, to catch two fields wired to the same object. Such a
    // mistake would pass the other checks whenever both fields expect the same starting state.
    std::vector<const GameObject*> seen;
    for (const Object& o : objects) {
        SCOPED_TRACE(o.field);
        GameObject* go = (ui->*o.member).get();
        // Has to be an assertion that stops the test, because the next line dereferences the
        // pointer.
        ASSERT_TRUE(InHud(go));
        EXPECT_EQ(go->activeSelf(), o.shown);
        // Counted before the object is added to the list; the other way round, each object would
        // find itself.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), go), 0) << "one object per field";
        seen.push_back(go);
    }

    using TextField = Ref<Text> UIManager::*;
    // Labels need no starting state of their own here, so a name and a pointer to member are
    // enough.
    const std::pair<const char*, TextField> labels[] = {
        {"_startPopupLevelNumber", &UIManager::_startPopupLevelNumber},
        {"_startPopupLevelLabel", &UIManager::_startPopupLevelLabel},
        {"_tutorialNextButtonLabel", &UIManager::_tutorialNextButtonLabel},
        {"_timer", &UIManager::_timer},
        {"_coinsCountLabel", &UIManager::_coinsCountLabel},
        {"_coinsAddCountLabel", &UIManager::_coinsAddCountLabel},
        {"_levelLabel_Korvan", &UIManager::_levelLabel_Korvan},
        {"_cashEarnedCount_Korvan", &UIManager::_cashEarnedCount_Korvan},
        {"_levelLabel", &UIManager::_levelLabel},
        {"_cashEarnedCount", &UIManager::_cashEarnedCount},
        {"_yourTimeCount", &UIManager::_yourTimeCount},
        {"_bestTimeCount", &UIManager::_bestTimeCount},
        {"_qualityValueLabel", &UIManager::_qualityValueLabel},
        {"_fpsValueLabel", &UIManager::_fpsValueLabel},
        {"_sfxValueLabel", &UIManager::_sfxValueLabel},
        {"_musicValueLabel", &UIManager::_musicValueLabel},
        {"_survivalAddedTimer", &UIManager::_survivalAddedTimer},
        {"_survivalTimer", &UIManager::_survivalTimer},
        {"_parkingSuccessfulPopup", &UIManager::_parkingSuccessfulPopup},
    };
    std::vector<const Text*> seenLabels;
    for (const auto& [field, member] : labels) {
        SCOPED_TRACE(field);
        Text* label = (ui->*member).get();
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(InHud(label->gameObject()));
        // Two fields sharing one label would overwrite each other's text, so a label may appear
        // once only.
        EXPECT_EQ(std::count(seenLabels.begin(), seenLabels.end(), label), 0)
            << "one label per field";
        seenLabels.push_back(label);
    }
    // The popup's texts are the HUD's own, written when it started.
    EXPECT_EQ(ui->_startPopupLevelNumber->text(), "7");
    // The binding has to be the component on the label's own object; one taken from another label
    // would translate the wrong text.
    EXPECT_EQ(ui->_tutorialNextButtonLocalize.get(),
              ui->_tutorialNextButtonLabel->GetComponent<LocalizedText>())
        << "the next button's label binding";
    // Being below the button, the label is shown and hidden together with it.
    EXPECT_TRUE(IsBelow(ui->_tutorialNextButtonLabel->gameObject(), ui->_tutorialNextButton.get()));

    ASSERT_TRUE(ui->_uiCamera);
    EXPECT_TRUE(InHud(ui->_uiCamera->gameObject()));
    EXPECT_FALSE(ui->_uiCamera->HasCameraStack())
        << "an overlay, stacked onto the vehicle's cameras";
    ASSERT_TRUE(ui->_sfxPlayer);
    // Clips are held in a list whose length must match the scene's constant exactly. The cast
    // brings the constant to the list's size type for the comparison.
    EXPECT_EQ(ui->_sfxPlayer->_audioClips.size(), static_cast<size_t>(HudScene::CLIP_COUNT));
    ASSERT_TRUE(ui->_musicPlayer);
    EXPECT_TRUE(InHud(ui->_musicPlayer->gameObject()));
    ASSERT_TRUE(ui->_sceneTransition);
    EXPECT_EQ(ui->_sceneTransition->loadingSceneName, "Loading") << "the game's loading screen";
    ASSERT_TRUE(ui->_survivalMovableTimerBase);
    // Together with the next check this fixes a chain: timer text below the movable base, movable
    // base below the survival base. Moving the middle one carries the text, and hiding the top one
    // hides both.
    EXPECT_TRUE(IsBelow(ui->_survivalMovableTimerBase->gameObject(), ui->_survivalTimerBase.get()));
    EXPECT_TRUE(
        IsBelow(ui->_survivalTimer->gameObject(), ui->_survivalMovableTimerBase->gameObject()))
        << "the clock moves with it";
    ASSERT_TRUE(ui->_wheelsIcon);
    // Wheels have one icon inside their folder instead of a numbered list, so they are checked
    // here and are absent from the lists further down.
    EXPECT_TRUE(IsBelow(ui->_wheelsIcon->gameObject(), ui->_newWheelsFolder.get()));
    ASSERT_NE(ui->_wheelsSpritesData, nullptr);

    // Gear selector: P, R, N, D from the bottom up, one handle, the slider resting on N.
    ASSERT_EQ(ui->_gearChangeButtons.size(), 4u);
    const char* letters[] = {"P", "R", "N", "D"};
    // The first button's handle serves as the reference. The four buttons must share it, as they
    // all move the same object.
    GameObject* handle = ui->_gearChangeButtons[0]->_gearShiftHandle.get();
    ASSERT_TRUE(InHud(handle));
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(letters[i]);
        velbrook::GearChangeButton* b = ui->_gearChangeButtons[i].get();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->_gearShiftHandle.get(), handle);
        ASSERT_TRUE(b->_gearNameMesh_notSelected && b->_gearNameMesh_selected);
        EXPECT_EQ(b->_gearNameMesh_notSelected->GetComponent<Text>()->text(), letters[i]);
        // With no vehicle yet, each letter shows its unselected form, N included, even though the
        // slider already rests there.
        EXPECT_TRUE(b->_gearNameMesh_notSelected->activeSelf());
        EXPECT_FALSE(b->_gearNameMesh_selected->activeSelf());
        // The lowest button has no neighbour beneath it. From the second on, each must sit
        // strictly higher than the one before, which proves the order from the bottom up.
        if (i > 0) {
            EXPECT_GT(b->transform()->localPosition().y,
                      ui->_gearChangeButtons[i - 1]->transform()->localPosition().y);
        }
    }
    ASSERT_TRUE(ui->_gearChangeSlider);
    // The controller's stored base value and the slider's live value are checked separately, since
    // both have to agree on neutral at the start.
    EXPECT_FLOAT_EQ(ui->_gearChangeSliderBaseValue, HudScene::SLIDER_NEUTRAL);
    EXPECT_FLOAT_EQ(ui->_gearChangeSlider->value(), HudScene::SLIDER_NEUTRAL);

    // The controls the tutorial hides are driving controls.
    EXPECT_EQ(ui->_controlsToHideForTutorial.size(), 3u);
    for (const auto& control : ui->_controlsToHideForTutorial) {
        EXPECT_TRUE(IsBelow(control.get(), ui->_ingameControls.get()));
        // Level 7 lies past the tutorial, so the HUD's start must have left these controls
        // switched on.
        EXPECT_TRUE(control->activeSelf());
    }

    // Tutorials and unlock icons: hidden until shown, one per item number.
    struct List {
        const char* field;
        // Here the member is a whole vector of references, so one table covers tutorial messages
        // and unlock icons alike.
        std::vector<Ref<GameObject>> UIManager::*member;
        size_t size;
        Ref<GameObject> UIManager::*folder;  // null: no folder
    };
    // Tutorial sizes come from the scene's constants, while the icon counts are written out. A
    // list that grows or shrinks has to be changed here as well.
    const List lists[] = {
        {"_tutorialMessages", &UIManager::_tutorialMessages, HudScene::TUTORIAL_CAR_MESSAGES,
         nullptr},
        {"_tutorialMessages_Trailer", &UIManager::_tutorialMessages_Trailer,
         HudScene::TUTORIAL_TRAILER_MESSAGES, nullptr},
        {"_tutorialMessages_Truck", &UIManager::_tutorialMessages_Truck,
         HudScene::TUTORIAL_OTHER_MESSAGES, nullptr},
        {"_tutorialMessages_Bus", &UIManager::_tutorialMessages_Bus,
         HudScene::TUTORIAL_OTHER_MESSAGES, nullptr},
        {"_tutorialMessages_Survival", &UIManager::_tutorialMessages_Survival,
         HudScene::TUTORIAL_OTHER_MESSAGES, nullptr},
        {"_tutorialMessages_Korvan", &UIManager::_tutorialMessages_Korvan,
         HudScene::TUTORIAL_OTHER_MESSAGES, nullptr},
        {"_gameModesIcons", &UIManager::_gameModesIcons, 5, &UIManager::_newGameModesFolder},
        {"_carIcons", &UIManager::_carIcons, 15, &UIManager::_newCarFolder},
        {"_colorsIcons", &UIManager::_colorsIcons, 35, &UIManager::_newColorsFolder},
        {"_platesIcons", &UIManager::_platesIcons, 20, &UIManager::_newPlatesFolder},
        {"_sensorsIcons", &UIManager::_sensorsIcons, 4, &UIManager::_newSensorsFolder},
    };
    for (const List& list : lists) {
        SCOPED_TRACE(list.field);
        // Taken by reference, so the loop looks at the controller's own list and not at a copy.
        const auto& items = ui->*list.member;
        EXPECT_EQ(items.size(), list.size);
        for (const auto& item : items) {
            ASSERT_TRUE(InHud(item.get()));
            // Each item must be off by its own flag. If it relied on a hidden folder alone,
            // opening the folder would show all its icons at once.
            EXPECT_FALSE(item->activeSelf());
            // The tutorial lists carry a null folder, and applying a null pointer to member would
            // be undefined behaviour.
            if (list.folder) {
                EXPECT_TRUE(IsBelow(item.get(), (ui->*list.folder).get()));
            }
        }
    }
    // Checked last, so that it covers the loading of the scene as well as everything read above.
    EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
    EXPECT_TRUE(UnexpectedWarnings().empty()) << Joined(UnexpectedWarnings());
}

// Goes through the hidden panels too, as their buttons must be wired before the panel is first
// shown.
TEST_F(HudSceneTest, EveryButtonOfTheHudAnswersATap) {
    ASSERT_NE(LoadHud(), nullptr);
    std::vector<std::string> dead;
    int buttons = 0;
    // Takes the components of each object alone, not of its children. As the list already holds
    // the children, searching below each object would count buttons repeatedly.
    for (GameObject* go : AllObjects(SceneManager::GetSceneByName("IngameUI")))
        for (Button* b : go->GetComponents<Button>()) {
            ++buttons;
            // A button is dead for either reason: nobody listens, or it refuses taps. Names are
            // collected instead of asserted on the spot, so one run reports all of them.
            if (b->onClick.listenerCount() == 0 || !b->interactable()) dead.push_back(go->name());
        }
    // Guards the next check against passing on nothing: a walk that found no buttons would leave
    // the list of dead ones empty as well. At least 31 are required.
    EXPECT_GT(buttons, 30);
    EXPECT_TRUE(dead.empty()) << Joined(dead);
}

TEST_F(HudSceneTest, EveryLocalisedLabelHasAnEnglishText) {
    ASSERT_NE(LoadHud(), nullptr);
    std::vector<std::string> missing;
    int labels = 0;
    for (GameObject* go : AllObjects(SceneManager::GetSceneByName("IngameUI")))
        for (LocalizedText* label : go->GetComponents<LocalizedText>()) {
            ++labels;
            // Records the key, not the object's name, because the key is what has to be added to
            // the table. A key used by two labels is listed twice.
            if (!LocalizationTable::Get().HasKey(label->key())) missing.push_back(label->key());
        }
    // At least 41 labels must be found; otherwise an empty scene would count as fully translated.
    EXPECT_GT(labels, 40);
    EXPECT_TRUE(missing.empty()) << Joined(missing);
}

// Drives the controls through the calls a finger would cause and reads the result from the shared
// input. It covers pressing, releasing and losing the controls while pressed, then the wheel's
// turn and return.
TEST_F(HudSceneTest, ThePedalsAndTheWheelFeedThePlayersInput) {
    UIManager* ui = LoadHud();
    ASSERT_NE(ui, nullptr);
    // Held by reference, so each later read sees what the controls have just written.
    PlayerDrivingInput& input = PlayerDrivingInput::Current();
    struct Pedal {
        const char* name;
        // Ties a pedal to the input field it must write, which also lets the loop check that the
        // other field stays untouched.
        float PlayerDrivingInput::*value;
    };
    const Pedal pedals[] = {{"ThrottlePedal", &PlayerDrivingInput::throttle},
                            {"BrakePedal", &PlayerDrivingInput::brake}};
    for (const Pedal& p : pedals) {
        SCOPED_TRACE(p.name);
        GameObject* go = GameObject::Find(std::string("Canvas/IngameControls/Pedals/") + p.name);
        ASSERT_NE(go, nullptr);
        auto* pedal = go->GetComponent<velbrook::SliderPedals>();
        ASSERT_NE(pedal, nullptr);
        ASSERT_TRUE(pedal->Pedal3DObject);
        Transform* pedal3d = pedal->Pedal3DObject->transform();

        // The input and the 3D pedal are both checked without a step in between, so SetValue has
        // to update them at once. At 0.5 the pedal stands tilted by 36 degrees about x.
        pedal->SetValue(0.5f);
        EXPECT_FLOAT_EQ(input.*p.value, 0.5f);
        // Compares the two rotations by the single angle between them, which avoids the several
        // sets of Euler angles that can describe one rotation.
        EXPECT_NEAR(Quaternion::Angle(pedal3d->rotation(), Quaternion::Euler(36.0f, 0, 0)), 0.0f,
                    0.05f);
        for (const Pedal& other : pedals)
            if (other.value != p.value) {
                // On the second pass this also depends on the first pass having left the throttle
                // at zero.
                EXPECT_EQ(input.*other.value, 0.0f) << "only its own input";
            }
        PointerEventData finger;
        pedal->OnPointerUp(finger);
        EXPECT_EQ(input.*p.value, 0.0f);
        EXPECT_NEAR(Quaternion::Angle(pedal3d->rotation(), Quaternion::identity()), 0.0f, 0.05f)
            << "lies flat";

        // Controls that go (a failure, a summary) let go of the pedal.
        pedal->SetValue(0.8f);
        // Switches off the parent, not the pedal, and sends no pointer-up. Letting go has to come
        // from being deactivated, or the vehicle would keep its throttle behind a fail screen.
        ui->_ingameControls->SetActive(false);
        EXPECT_EQ(input.*p.value, 0.0f);
        // Coming back must not restore the 0.8 from before. The next pass and the wheel below also
        // need the controls switched on again.
        ui->_ingameControls->SetActive(true);
        EXPECT_EQ(input.*p.value, 0.0f);
    }

    GameObject* wheelObject = GameObject::Find("Canvas/IngameControls/SteeringWheel");
    ASSERT_NE(wheelObject, nullptr);
    auto* wheel = wheelObject->GetComponent<SteeringWheelInput>();
    ASSERT_NE(wheel, nullptr);
    // A finger on the rim at twelve o'clock, dragged a quarter turn clockwise.
    PointerEventData finger{0, wheel->centerX, wheel->centerY + 100.0f};
    wheel->OnPointerDown(finger);
    // The same pointer, id 0, goes from 100 above the centre to 100 right of it, which is 90
    // degrees clockwise.
    finger = {0, wheel->centerX + 100.0f, wheel->centerY};
    wheel->OnDrag(finger);
    // Steering is the wheel's angle as a share of its maximum. With a maximum of 450, for example,
    // a quarter turn would give 0.2.
    EXPECT_NEAR(input.steering, 90.0f / wheel->maxWheelAngle, 1e-3f) << "steers right";
    wheel->OnPointerUp(finger);
    Step(60);
    // Exactly zero is required, so the wheel has to land on its centre rather than creep toward
    // it.
    EXPECT_EQ(input.steering, 0.0f) << "springs back";
    EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
}

// Sets up a car and a trailer beside the HUD and hitches them with the HUD's button alone.
TEST_F(HudSceneTest, TheHitchButtonHitchesTheTrailerInRange) {
    UIManager* ui = LoadHud();
    ASSERT_NE(ui, nullptr);
    vehicle_test::MakeGround();
    VehicleController* car = vehicle_test::MakeCar({0, 0.1f, 0}, true);
    vehicle_test::MakeTrailer();
    auto* towHitch = car->GetComponentInChildren<TrailerHitch>();
    // The range flag is set while the simulation runs, so the test waits for it, for up to 120
    // steps. Pressing earlier would leave no trailer to hitch.
    ASSERT_TRUE(StepUntil([&] { return towHitch->trailerInRange; }, 120));
    // Makes sure the car built here is the active vehicle before the button is pressed, so the
    // hitch inspected afterwards belongs to the vehicle in play.
    ASSERT_EQ(VehicleController::ActiveVehicle(), car);
    // A trailer level shows the button.
    ui->_trailerAttachButtonBase->SetActive(true);
    ASSERT_TRUE(ui->_trailerAttachButtonBase->GetComponent<Button>()->Press());
    // Read without another step: the hitching happens within the press itself.
    EXPECT_TRUE(towHitch->isAttached());
}

}  // namespace
}  // namespace content_test
