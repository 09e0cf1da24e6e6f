// Unlocking an achievement: reported as complete, under the identifier of its setting, only
// while the player is signed in.
#include <gtest/gtest.h>

#include "game/AchievementIds.h"
#include "platform/services/Settings.h"
#include "tests/game/consent/ConsentFixture.h"

using namespace engine;

namespace consent_test {
namespace {

// Follows an unlock from the record to the platform's progress reports. The record looks up the
// platform identifier in the settings under the achievement's name and reports 100 percent, but
// only while the player is signed in.
class AchievementUnlockTest : public ConsentFixture {
protected:
    // The settings outlive a single test, so the identifier set below is cleared here before the
    // fixture goes down.
    void TearDown() override {
        Settings::Reset();
        ConsentFixture::TearDown();
    }
};

TEST_F(AchievementUnlockTest, SignedInTheSettingsIdentifierIsReportedComplete) {
    services->SetSignedIn(true);
    Settings::SetString("achievement_careful_driver", "ACH_TEST_CAREFUL");
    record->UnlockAchievement(velbrook::AchievementIds::achievement_careful_driver);
    // This one has no override, so it is compared with whatever the settings hold, which keeps the
    // test independent of the configured identifier.
    record->UnlockAchievement(velbrook::AchievementIds::achievement_full_progress);
    Step();
    ASSERT_EQ(services->progressReports().size(), 2u);
    EXPECT_EQ(services->progressReports()[0].id, "ACH_TEST_CAREFUL");
    EXPECT_DOUBLE_EQ(services->progressReports()[0].percent, 100.0);
    EXPECT_EQ(services->progressReports()[1].id,
              Settings::GetString("achievement_full_progress", "?"));
}

TEST_F(AchievementUnlockTest, SignedOutNothingReachesThePlatform) {
    services->SetSignedIn(false);
    record->UnlockAchievement(velbrook::AchievementIds::achievement_car_champion);
    Step();
    EXPECT_TRUE(services->progressReports().empty());
    // Checks that no request is left waiting either, since an empty report list alone would not
    // show that.
    EXPECT_FALSE(services->answerPending());
}

}  // namespace
}  // namespace consent_test
