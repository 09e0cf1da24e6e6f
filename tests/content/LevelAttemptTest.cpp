// One attempt at car level 1, played through the HUD's own controls.
#include <gtest/gtest.h>

#include <string>

#include "content/scenes/HudScene.h"
#include "game/Scripts/Small/GearChangeButton.h"
#include "game/Scripts/Small/ObjectCollisionCheck.h"
#include "game/Scripts/UI/SliderPedals.h"
#include "game/Scripts/UIManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/PlayerDrivingInput.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/content/ContentFixture.h"

using namespace engine;
using velbrook::UIManager;
using velbrook::content::HudScene;

namespace content_test {
namespace {

// The tests share one start, car level 1 from a new record. They act through sliders, pedals and
// buttons, and read the results from the controller, the vehicle and the log.
class LevelAttemptTest : public ContentFixture {
protected:
    // Null counts as not shown. Only the object's own flag is read, so a hidden parent makes no
    // difference to the answer.
    static bool Shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }

    /// Car level 1 from a fresh record, through the menu's transition, with the tutorial read.
    UIManager* StartCarLevelOne() {
        auto* record = velbrook::Singleton<velbrook::PlayerDataManager>::Instance();
        // An expectation, not an assertion, because gtest's fatal assertions need a function
        // returning void. A record left over from earlier play would change the rewards and the
        // tutorial.
        EXPECT_TRUE(record && record->StartupCreatedDefaultSave()) << "a fresh record";
        // The first level begins with the tutorial.
        return PlayFromMenu(1, 1, 1);
    }
};

// One continuous drive: neutral, D, into the wall, braking, R, and back into the fail zone. Each
// stage relies on the state left by the previous one, so the collision count and the clock are
// followed throughout.
TEST_F(LevelAttemptTest, CarLevelOneAWallCountsOnceAndTheAttemptGoesOnAFailZoneEndsIt) {
    UIManager* ui = StartCarLevelOne();
    ASSERT_NE(ui, nullptr);
    VehicleController* car = VehicleController::ActiveVehicle();
    ASSERT_NE(car, nullptr);
    velbrook::SliderPedals* throttle = Pedal("ThrottlePedal");
    velbrook::SliderPedals* brake = Pedal("BrakePedal");
    ASSERT_NE(throttle, nullptr);
    ASSERT_NE(brake, nullptr);
    PlayerDrivingInput& input = PlayerDrivingInput::Current();

    // Picked up in N, with the clock waiting for the first shift.
    EXPECT_EQ(ui->_currentVehicleController.get(), car);
    EXPECT_TRUE(ui->_neutralGearActive);
    EXPECT_EQ(car->powertrain.transmission.gear(), 0);
    EXPECT_TRUE(ui->_gearChangeButtons[2]->_selected) << "the N button";
    EXPECT_TRUE(Shown(ui->_levelStartPopups));
    EXPECT_TRUE(Shown(ui->_driveGearOutline)) << "the first levels point at D";
    // Half a second without a shift, to show that time alone does not start the clock.
    Step(30);
    EXPECT_FALSE(ui->_timerStarted);
    EXPECT_EQ(ui->timer, 0.0f);

    // D on the gear slider starts the clock.
    ui->_gearChangeSlider->SetValue(HudScene::SLIDER_DRIVE);
    // Nothing is stepped between moving the slider and these checks, so the shift has to take
    // effect inside the slider's change.
    EXPECT_TRUE(ui->_driveGearActive);
    EXPECT_TRUE(ui->_gearChangeButtons[3]->_selected) << "the D button";
    EXPECT_FALSE(Shown(ui->_driveGearOutline));
    EXPECT_EQ(car->powertrain.transmission.gear(), 1);
    Step(30);
    EXPECT_TRUE(ui->_timerStarted);
    // 30 steps at 60 per second make 0.5 s. The tolerance of 0.02 is a little over one frame, and
    // the text still reads 00:00 because it shows whole seconds.
    EXPECT_NEAR(ui->timer, 0.5f, 0.02f);
    EXPECT_EQ(ui->_timer->text(), "00:00");

    // Straight ahead on the throttle pedal, into the bay and the wall behind it.
    throttle->SetValue(0.6f);
    EXPECT_FLOAT_EQ(input.throttle, 0.6f);
    // Steps until the first hit, for at most 1200 steps or 20 seconds, so a blocked car fails the
    // test instead of hanging it.
    ASSERT_TRUE(StepUntil([&] { return ui->collisionCount > 0; }, 1200))
        << "never reached the wall";
    EXPECT_EQ(Log::Count(LogLevel::Info, "Compact(Clone) collided with Wall_Back, tag = Untagged"),
              1)
        << Joined(Lines(LogLevel::Info));
    EXPECT_EQ(ui->collisionCount, 1);
    EXPECT_TRUE(ui->_crashedAlready);
    // The throttle is still at 0.6, so the car keeps pushing for a whole second. Contact that
    // lasts must not be counted again.
    Step(60);
    EXPECT_EQ(ui->collisionCount, 1) << "pressing on against the wall counts nothing more";
    EXPECT_FALSE(ui->_levelFinished) << "the attempt goes on";
    EXPECT_FALSE(Shown(ui->_levelStartPopups)) << "the start popup went by itself";
    EXPECT_FALSE(Shown(ui->_failedScreen));
    EXPECT_TRUE(Shown(ui->_ingameControls));
    // Kept for comparison after the reversing, to prove that a hit on the wall did not stop the
    // clock.
    const float clock = ui->timer;

    // Off the throttle, brake to a stop, and back out in R into the street behind the start.
    PointerEventData finger;
    throttle->OnPointerUp(finger);
    EXPECT_EQ(input.throttle, 0.0f);
    brake->SetValue(1.0f);
    EXPECT_FLOAT_EQ(input.brake, 1.0f);
    // The car is brought to a near standstill before R is chosen, so the reversing starts from
    // rest.
    ASSERT_TRUE(StepUntil([&] { return car->speed() < 0.05f; }, 300));
    brake->OnPointerUp(finger);
    EXPECT_EQ(input.brake, 0.0f);
    ui->_gearChangeSlider->SetValue(HudScene::SLIDER_REVERSE);
    EXPECT_TRUE(ui->_reverseGearActive);
    EXPECT_TRUE(ui->_gearChangeButtons[1]->_selected) << "the R button";
    EXPECT_EQ(car->powertrain.transmission.gear(), -1);
    throttle->SetValue(0.6f);
    ASSERT_TRUE(StepUntil([&] { return ui->_levelFinished; }, 1800)) << "never reached the street";
    EXPECT_GT(ui->timer, clock) << "the clock ran on after the wall";
    EXPECT_LT(car->transform()->position().z, -16.0f) << "backed into the street behind the start";
    // At least one, since the vehicle may enter the zone more than once. The next check is the
    // strict one: one for the wall plus one for the zone makes 2.
    EXPECT_GE(Log::Count(LogLevel::Info, "Fail trigger enter"), 1);
    EXPECT_EQ(ui->collisionCount, 2) << "the fail zone counts too";
    // Searches for the shorter text, so a logged hit on any object would raise the count above the
    // one from the wall.
    EXPECT_EQ(Log::Count(LogLevel::Info, "collided with"), 1)
        << "the vehicle's own check stayed disarmed";

    // The attempt stops at once; the fail screen comes 0.15 s later.
    const float failedAt = Time::time();
    EXPECT_FALSE(ui->_timerStarted);
    EXPECT_TRUE(Shown(ui->_backdropOverlay));
    EXPECT_FALSE(Shown(ui->_ingameControls));
    EXPECT_EQ(input.throttle, 0.0f) << "the hidden pedals let go";
    EXPECT_FALSE(Shown(ui->_failedScreen));
    const float finalClock = ui->timer;
    ASSERT_TRUE(StepUntil([&] { return Shown(ui->_failedScreen); }, 60));
    const float delay = Time::time() - failedAt;
    EXPECT_GE(delay, 0.15f - 1e-4f);
    // Time advances in frames, so the screen may come up to one frame late. The accepted window
    // runs from 0.15 to about 0.167 s, with a small margin for rounding.
    EXPECT_LT(delay, 0.15f + 1.0f / 60.0f + 1e-4f);
    EXPECT_EQ(ui->timer, finalClock) << "the clock stopped with the attempt";
    // The throttle is already zero, and no pedal is pressed by the test; the stopping has to come
    // from the failed attempt itself.
    EXPECT_TRUE(StepUntil([&] { return car->speed() < 0.1f; }, 300))
        << "the failed vehicle brakes and holds";
    EXPECT_EQ(ui->collisionCount, 2);
    EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
}

// Presses the letters instead of moving the slider, and checks that slider, gear, flag and handle
// all follow.
TEST_F(LevelAttemptTest, ATapOnAGearLetterMovesTheSliderAndShifts) {
    UIManager* ui = StartCarLevelOne();
    ASSERT_NE(ui, nullptr);
    VehicleController* car = VehicleController::ActiveVehicle();
    ASSERT_NE(car, nullptr);
    struct Tap {
        const char* letter;
        float slider;
        int gear;
        bool UIManager::*active;
        int button;
    };
    // The level starts in N, so N comes last and each tap is a real change. P and N both put the
    // transmission in 0; what tells them apart is the controller's flag.
    const Tap taps[] = {
        {"Gear_R", HudScene::SLIDER_REVERSE, -1, &UIManager::_reverseGearActive, 1},
        {"Gear_D", HudScene::SLIDER_DRIVE, 1, &UIManager::_driveGearActive, 3},
        {"Gear_P", HudScene::SLIDER_PARK, 0, &UIManager::_parkGearActive, 0},
        {"Gear_N", HudScene::SLIDER_NEUTRAL, 0, &UIManager::_neutralGearActive, 2},
    };
    for (const Tap& t : taps) {
        SCOPED_TRACE(t.letter);
        GameObject* go = GameObject::Find(
            std::string("Canvas/IngameControls/GearSelector/GearButtons/") + t.letter);
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(go->GetComponent<Button>()->Press());
        EXPECT_FLOAT_EQ(ui->_gearChangeSlider->value(), t.slider);
        EXPECT_TRUE(ui->*t.active);
        EXPECT_EQ(car->powertrain.transmission.gear(), t.gear);
        EXPECT_TRUE(ui->_gearChangeButtons[static_cast<size_t>(t.button)]->_selected);
        // Slider and gear change at once, but the handle slides. It gets 20 steps, a third of a
        // second, before its height is compared with the letter's.
        Step(20);
        EXPECT_NEAR(ui->_gearChangeButtons[0]->_gearShiftHandle->transform()->localPosition().y,
                    go->transform()->localPosition().y, 1e-3f)
            << "the handle slid to the letter";
    }
    EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
}

// Wins without parking, by starting the countdown directly, then follows the reward from the panel
// to the saved balance.
TEST_F(LevelAttemptTest, AWonAttemptFillsTheSummaryPanel) {
    UIManager* ui = StartCarLevelOne();
    ASSERT_NE(ui, nullptr);
    ui->_gearChangeSlider->SetValue(HudScene::SLIDER_DRIVE);
    StepSeconds(2.0f);
    // What the parking spot reports when the vehicle stands parked.
    ui->StartCountdown();
    EXPECT_TRUE(Shown(ui->_countdownObject));
    // Long enough for the countdown to run out, which is what finishes the level.
    StepSeconds(1.9f);
    EXPECT_TRUE(ui->_levelFinished);
    // Each announcement is closed with its own button until the summary itself shows.
    for (int i = 0; i < 10 && !Shown(ui->_summaryScreen); ++i) {
        // The review question is dismissed with its own button; the other announcements share one
        // name for theirs.
        std::string button = Shown(ui->_reviewQuestionPopup) ? "NoButton" : "ContinueButton";
        GameObject* go = GameObject::Find(button);
        ASSERT_NE(go, nullptr) << button;
        EXPECT_TRUE(go->GetComponent<Button>()->Press());
        Step();
    }
    ASSERT_TRUE(Shown(ui->_summaryScreen));
    EXPECT_FALSE(Shown(ui->_ingameControls));
    EXPECT_EQ(ui->_levelLabel->text(), "0") << "no collisions";
    // Two seconds of driving plus part of the countdown: the clock stands between 3 and 4 s, and
    // whole seconds are shown.
    EXPECT_EQ(ui->_yourTimeCount->text(), "00:03");
    // The first vehicle earns half: 0.5 x (1000 + 100 x level 1).
    EXPECT_EQ(ui->_cashEarnedCount->text(), "550");
    EXPECT_EQ(ui->_coinsCountLabel->text(), "0") << "the balance before the reward";
    EXPECT_TRUE(Shown(ui->_coinsCountObject));
    EXPECT_TRUE(Shown(ui->_coinsAddCountObject));
    EXPECT_EQ(ui->_coinsAddCountLabel->text(), "+ 550");
    // The balance label counts up gradually, so it is read again only after the animation has had
    // four seconds.
    StepSeconds(4.0f);
    EXPECT_EQ(ui->_coinsCountLabel->text(), "550") << "counted up";
    EXPECT_FALSE(Shown(ui->_coinsAddCountObject));

    // The x2 button pays once more, and goes.
    GameObject* x2 = GameObject::Find("X2Button");
    ASSERT_NE(x2, nullptr);
    EXPECT_TRUE(x2->GetComponent<Button>()->Press());
    EXPECT_EQ(ui->_cashEarnedCount->text(), "1,100(X2)");
    EXPECT_FALSE(Shown(ui->_x2ButtonBase));
    // Reads the record, not a label: 550 from the win and 550 more from the button make 1100.
    EXPECT_EQ(velbrook::Singleton<velbrook::PlayerDataManager>::Instance()->GetCurrentMoney(),
              1100);
    EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
}

// Follows one cone from the knock to its disappearance and checks that the two counters involved
// each fire once.
TEST_F(LevelAttemptTest, AConeTheVehiclePushesAsideCountsOnceAndGoes) {
    UIManager* ui = StartCarLevelOne();
    ASSERT_NE(ui, nullptr);
    VehicleController* car = VehicleController::ActiveVehicle();
    ASSERT_NE(car, nullptr);
    GameObject* cone = GameObject::Find("Levels/MovableProps/Cone_LaneR");
    ASSERT_NE(cone, nullptr);
    auto* check = cone->GetComponent<velbrook::ObjectCollisionCheck>();
    ASSERT_NE(check, nullptr);
    // The flag is the cone's one shot: it drops at the knock. Had it already dropped during
    // loading, the wait below would end at once and prove nothing.
    EXPECT_TRUE(check->_active) << "moving the level into the folder knocked nothing";

    // Lined up 5 m short of the cone, then gently ahead.
    Vector3 at = cone->transform()->position();
    // Takes the cone's own x, so driving straight ahead must hit it without steering. The 30 steps
    // after it let the car settle before the shift.
    car->rigidbody->MovePosition({at.x, 0.1f, at.z - 5.0f});
    Step(30);
    ui->_gearChangeSlider->SetValue(HudScene::SLIDER_DRIVE);
    Pedal("ThrottlePedal")->SetValue(0.4f);
    ASSERT_TRUE(StepUntil([&] { return !check->_active; }, 600)) << "the cone never moved";
    EXPECT_EQ(Log::Count(LogLevel::Info, "Compact(Clone) collided with Cone_LaneR, tag = Untagged"),
              1)
        << "the vehicle's own first hit" << Joined(Lines(LogLevel::Info));
    // Two sources report the same contact, the vehicle's collision check and the cone's own, and
    // each adds one.
    EXPECT_EQ(ui->collisionCount, 2) << "the hit and the knock";
    // Still there at the moment of the knock. 0.25 s later, just past the delay of 0.2 s, it must
    // be gone.
    EXPECT_TRUE(cone->activeSelf());
    StepSeconds(0.25f);
    EXPECT_FALSE(cone->activeSelf()) << "gone 0.2 s after the knock";
    StepSeconds(1.0f);
    // A further second passes first, so a late or repeated report would show up in the count.
    EXPECT_EQ(ui->collisionCount, 2) << "counted once";
    EXPECT_FALSE(ui->_levelFinished);
    EXPECT_EQ(ErrorCount(), 0) << Joined(Lines(LogLevel::Error));
}

}  // namespace
}  // namespace content_test
