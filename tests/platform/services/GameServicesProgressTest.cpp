// Achievement progress reports of the game-services stand-in: every report is recorded, only a
// signed-in player's is taken, and locally a completed one is kept in the persistent folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include "platform/core/AtomicFile.h"

#include "platform/services/GameServices.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/ScriptedGameServices.h"
#include "platform/services/ServiceStateFile.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

using GameServicesProgressTest = testing_support::EngineFixture;

TEST_F(GameServicesProgressTest, ReportsAreRecordedAndTakenOnlyWhileSignedIn) {
    auto& services = GameServices::Use<ScriptedGameServices>();
    // Three states matter: empty while no answer has come, false for a refused report, true for
    // one that was taken.
    std::optional<bool> taken;
    services.ReportProgress("ACH_A", 100.0, [&](bool t) { taken = t; });
    // This checks that the optional is empty, not that its value is false. The comparison with
    // false after the frame does need a value, since an empty optional does not equal false.
    EXPECT_FALSE(taken);
    Step();
    EXPECT_EQ(taken, false);

    services.SetSignedIn(true);
    services.ReportProgress("ACH_B", 50.0, [&](bool t) { taken = t; });
    Step();
    EXPECT_EQ(taken, true);
    // The refused report is in the list too, so the second one sits at index 1; the ASSERT keeps
    // that index within range.
    ASSERT_EQ(services.progressReports().size(), 2u);
    EXPECT_EQ(services.progressReports()[1].id, "ACH_B");
    EXPECT_DOUBLE_EQ(services.progressReports()[1].percent, 50.0);
}

TEST_F(GameServicesProgressTest, LocallyACompletedAchievementIsKept) {
    GameServices& services = GameServices::Get();
    // The sign-in has to be answered before anything is reported, since a report from a player who
    // is not signed in is not taken.
    services.Authenticate({});
    Step();
    ASSERT_TRUE(services.IsAuthenticated());
    services.ReportProgress("ACH_HALF", 50.0, {});
    services.ReportProgress("ACH_DONE", 100.0, {});
    Step();
    ServiceStateFile kept(LocalGameServices::ACHIEVEMENTS_FILE);
    // The second argument is what a key absent from the file gives, so 0 for the half-done
    // achievement fits its never having been written.
    EXPECT_EQ(kept.GetInt("ACH_DONE", 0), 100);
    EXPECT_EQ(kept.GetInt("ACH_HALF", 0), 0) << "only completed ones";
}

}  // namespace

namespace {

TEST_F(GameServicesProgressTest, LocallyACompletionThatCannotBeKeptIsNotTakenAndTheEarlierOnesStay) {
    GameServices& services = GameServices::Get();
    services.Authenticate({});
    Step();
    // This one is stored while writes still work, so that the failed write below has earlier
    // content it could lose.
    services.ReportProgress("ACH_FIRST", 100.0, {});
    Step();
    // Failing the rename stops the write at the point where the new file would replace the old
    // one. The report then answers false and the file on disk keeps the first achievement only.
    AtomicFile::SetFaultHookForTesting(
        [](AtomicFile::Step step, const std::string&) { return step == AtomicFile::Step::Rename ? ENOSPC : 0; });
    std::optional<bool> taken;
    services.ReportProgress("ACH_SECOND", 100.0, [&](bool t) { taken = t; });
    Step();
    AtomicFile::SetFaultHookForTesting({});
    EXPECT_EQ(taken, false);
    ServiceStateFile kept(LocalGameServices::ACHIEVEMENTS_FILE);
    EXPECT_EQ(kept.GetInt("ACH_FIRST", 0), 100);
    EXPECT_EQ(kept.GetInt("ACH_SECOND", 0), 0);
}

}  // namespace
