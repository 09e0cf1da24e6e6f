// The advertising SDK stand-in: its start answers a frame later, or when a held answer is
// released, and counts every call.
#include <gtest/gtest.h>

#include "platform/services/AdvertisingSdk.h"
#include "platform/services/ScriptedAdvertisingSdk.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

using AdvertisingSdkTest = testing_support::EngineFixture;

TEST_F(AdvertisingSdkTest, LocallyTheStartCompletesOnTheNextFrame) {
    AdvertisingSdk& sdk = AdvertisingSdk::Get();
    int done = 0;
    sdk.Initialize([&] { ++done; });
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(sdk.initialized());
    Step();
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(sdk.initialized());
    EXPECT_EQ(sdk.initializeCalls(), 1);
}

TEST_F(AdvertisingSdkTest, AScriptedStartCanBeHeldUntilReleased) {
    auto& sdk = AdvertisingSdk::Use<ScriptedAdvertisingSdk>();
    sdk.HoldAnswers();
    int done = 0;
    sdk.Initialize([&] { ++done; });
    sdk.Initialize([&] { ++done; });
    Step(60);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(sdk.answerPending());
    sdk.ReleaseAnswers();
    EXPECT_EQ(done, 2);
    EXPECT_EQ(sdk.initializeCalls(), 2);
    EXPECT_TRUE(sdk.initialized());
}

}  // namespace
