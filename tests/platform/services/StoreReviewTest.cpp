// The store review flow stand-in: a request answers information or an error, a launch an error
// or none; locally each launch is counted in the persistent folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/AtomicFile.h"

#include "platform/services/LocalStoreReview.h"
#include "platform/services/ScriptedStoreReview.h"
#include "platform/services/ServiceStateFile.h"
#include "platform/services/StoreReview.h"
#include "tests/support/DamagedFiles.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class StoreReviewTest : public testing_support::EngineFixture {
protected:
    /// Launches the local review flow once and returns what it answered.
    std::optional<std::string> LaunchOnce() {
        // Starts as an error, so a callback that is not called cannot pass for success.
        std::optional<std::string> error = "no answer";
        StoreReview::Get().LaunchReviewFlow(ReviewInfo{1}, [&](std::optional<std::string> e) { error = e; });
        Step();
        return error;
    }
    // A new ServiceStateFile for each call makes the count come from the file and not from the
    // review object.
    static int Launches() { return ServiceStateFile(LocalStoreReview::STATE_FILE).GetInt("launches", 0); }
};

TEST_F(StoreReviewTest, LocallyARequestAndItsLaunchSucceedAndTheLaunchIsKept) {
    StoreReview& store = StoreReview::Get();
    ASSERT_NE(dynamic_cast<LocalStoreReview*>(&store), nullptr);
    std::optional<ReviewInfo> info;
    store.RequestReviewFlow([&](std::optional<ReviewInfo> i, const std::string&) { info = i; });
    // The local answer does not come inside the call; it arrives with the next Step.
    EXPECT_FALSE(info);
    Step();
    ASSERT_TRUE(info);
    bool launched = false;
    // Starts non-empty, so the later check for no error shows that the callback overwrote it.
    std::optional<std::string> error = "none yet";
    store.LaunchReviewFlow(*info, [&](std::optional<std::string> e) {
        launched = true;
        error = e;
    });
    Step();
    EXPECT_TRUE(launched);
    EXPECT_FALSE(error);
    EXPECT_EQ(store.requests(), 1);
    EXPECT_EQ(store.launches(), 1);
    // The launch is counted twice over: in the object's own counter above and in the state file
    // here.
    EXPECT_EQ(ServiceStateFile(LocalStoreReview::STATE_FILE).GetInt("launches", 0), 1);
    EXPECT_TRUE(std::filesystem::exists(dataDir / LocalStoreReview::STATE_FILE));
}

TEST_F(StoreReviewTest, LocallyTheLaunchCountStopsAtItsLargestValue) {
    // One below INT_MAX: the first launch brings the count to 2147483647, and the second leaves it
    // there instead of overflowing but still answers without an error.
    testing_support::WriteText(dataDir / LocalStoreReview::STATE_FILE, R"({"launches": 2147483646})");
    EXPECT_FALSE(LaunchOnce());
    EXPECT_EQ(Launches(), INT_MAX);
    EXPECT_FALSE(LaunchOnce());
    EXPECT_EQ(Launches(), INT_MAX);
}

TEST_F(StoreReviewTest, LocallyALaunchThatCannotBeRecordedAnswersAnErrorAndKeepsTheCount) {
    EXPECT_FALSE(LaunchOnce());
    // Only the Write step fails, with ENOSPC. The launch before this was recorded normally, so the
    // count to be kept is 1.
    AtomicFile::SetFaultHookForTesting(
        [](AtomicFile::Step step, const std::string&) { return step == AtomicFile::Step::Write ? ENOSPC : 0; });
    EXPECT_EQ(LaunchOnce(), std::optional<std::string>("The review launch could not be recorded."));
    AtomicFile::SetFaultHookForTesting({});
    EXPECT_EQ(Launches(), 1);
}

TEST_F(StoreReviewTest, ScriptedErrorsReachTheCallbacks) {
    auto& store = StoreReview::Use<ScriptedStoreReview>();
    store.SetRequestError("no store");
    // With a delay of 0 the answer comes inside RequestReviewFlow, so the checks below need no
    // Step.
    store.SetAnswerDelayFrames(0);
    std::optional<ReviewInfo> info;
    std::string requestError;
    store.RequestReviewFlow([&](std::optional<ReviewInfo> i, const std::string& e) {
        info = i;
        requestError = e;
    });
    EXPECT_FALSE(info);
    EXPECT_EQ(requestError, "no store");

    store.SetLaunchError("closed");
    store.HoldAnswers();
    std::optional<std::string> launchError;
    store.LaunchReviewFlow(ReviewInfo{7}, [&](std::optional<std::string> e) { launchError = e; });
    // Held answers do not come however many frames pass; ten go by here with the callback still
    // waiting.
    Step(10);
    EXPECT_FALSE(launchError);
    // The held callback runs inside this call, so the error can be checked without another Step.
    store.ReleaseAnswers();
    EXPECT_EQ(launchError, "closed");
    EXPECT_EQ(store.launches(), 1);
}

}  // namespace
