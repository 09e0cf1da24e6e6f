// The game-services stand-in: sign-ins answered on a later frame, the signed-in state and the
// achievements screen, locally and scripted.
#include <gtest/gtest.h>

#include <optional>

#include "platform/services/GameServices.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/ScriptedGameServices.h"
#include "platform/services/Settings.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class GameServicesTest : public testing_support::EngineFixture {
protected:
    // Settings are static, so a sign-in setting of 0 would otherwise carry over into the next
    // test.
    void TearDown() override {
        Settings::Reset();
        EngineFixture::TearDown();
    }
};

TEST_F(GameServicesTest, LocallyThePlayerIsSignedInOnTheNextFrame) {
    GameServices& services = GameServices::Get();
    EXPECT_NE(dynamic_cast<LocalGameServices*>(&services), nullptr);
    services.Activate();
    EXPECT_TRUE(services.activated());
    std::optional<bool> answer;
    services.Authenticate([&](bool ok) { answer = ok; });
    // Checks for an empty optional: a false answer given inside the call would make it hold a
    // value and fail here.
    EXPECT_FALSE(answer) << "never within the call";
    EXPECT_FALSE(services.IsAuthenticated());
    Step();
    EXPECT_EQ(answer, true);
    EXPECT_TRUE(services.IsAuthenticated());
    services.ShowAchievementsUI();
    EXPECT_EQ(services.achievementsScreensShown(), 1);
}

TEST_F(GameServicesTest, LocallyTheSettingTurnsBothSignInsDown) {
    // With the setting at 0 both requests still get an answer on the next frame. The automatic one
    // can only say false, while the manual one gives Canceled as the reason.
    Settings::SetInt(LocalGameServices::SIGNED_IN_SETTING, 0);
    GameServices& services = GameServices::Get();
    std::optional<bool> automatic;
    std::optional<SignInStatus> manual;
    services.Authenticate([&](bool ok) { automatic = ok; });
    services.ManuallyAuthenticate([&](SignInStatus s) { manual = s; });
    Step();
    EXPECT_EQ(automatic, false);
    EXPECT_EQ(manual, SignInStatus::Canceled);
    EXPECT_FALSE(services.IsAuthenticated());
}

TEST_F(GameServicesTest, TheScriptedDoubleAnswersWhatAndWhenItIsTold) {
    auto& services = GameServices::Use<ScriptedGameServices>();
    // Use installs the double and returns it. Get then hands out the same object, so code that
    // only knows GameServices reaches the scripted answers too.
    EXPECT_EQ(&GameServices::Get(), &services);
    struct Case {
        SignInStatus status;
        const char* name;
        bool signedIn;
    };
    // Success comes last, because it leaves the player signed in; the two failures are checked
    // while the player is still signed out.
    for (Case c : {Case{SignInStatus::InternalError, "InternalError", false},
                   Case{SignInStatus::Canceled, "Canceled", false}, Case{SignInStatus::Success, "Success", true}}) {
        EXPECT_EQ(SignInStatusName(c.status), c.name);
        services.SetManualSignInAnswer(c.status);
        // With a delay of 3, two steps leave the optional empty and the third brings the answer.
        services.SetAnswerDelayFrames(3);
        std::optional<SignInStatus> got;
        services.ManuallyAuthenticate([&](SignInStatus s) { got = s; });
        Step(2);
        EXPECT_FALSE(got) << c.name;
        Step();
        EXPECT_EQ(got, c.status) << c.name;
        EXPECT_EQ(services.IsAuthenticated(), c.signedIn) << c.name;
    }

    // The last case of the loop left the player signed in, so that state is taken back before the
    // unanswered request.
    services.SetSignedIn(false);
    services.SetAutomaticSignInAnswer(false);
    services.NeverAnswer();
    bool answered = false;
    services.Authenticate([&](bool) { answered = true; });
    // However many frames pass, the request stays open: the callback does not run and
    // answerPending remains true.
    Step(300);
    EXPECT_FALSE(answered);
    EXPECT_TRUE(services.answerPending());
    EXPECT_EQ(services.automaticSignIns(), 1);
    // The three manual requests are those of the loop. The unanswered automatic request is counted
    // as well, since counting does not wait for an answer.
    EXPECT_EQ(services.manualSignIns(), 3);
}

}  // namespace
