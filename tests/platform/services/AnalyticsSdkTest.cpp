/*
 * Checks the analytics SDK's delayed dependency answer and where logged events end up. An event
 * goes to an in-memory list, to the engine log and to a file with one JSON object per line, and
 * the tests read these back; switching collection off keeps events out of the list and the file.
 */
#include "platform/services/AnalyticsSdk.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "tests/support/EngineFixture.h"

namespace {

using engine::AnalyticsParameter;
using engine::AnalyticsSdk;
using engine::DependencyStatus;

using AnalyticsSdkTest = testing_support::EngineFixture;

TEST_F(AnalyticsSdkTest, TheDependencyCheckAnswersOnALaterFrame) {
    struct Case {
        DependencyStatus status;
        int delay;
    };
    for (const Case c :
         {Case{DependencyStatus::Available, 1}, Case{DependencyStatus::UnavailableMissing, 3}}) {
        // Gives each case a fresh start, so the first case's status and delay do not carry over.
        // The SDK reference is fetched after the reset for the same reason.
        engine::Engine::Reset();
        AnalyticsSdk& sdk = AnalyticsSdk::Get();
        sdk.SetDependencyStatus(c.status);
        sdk.SetAnswerDelayFrames(c.delay);
        std::vector<DependencyStatus> answers;
        sdk.CheckAndFixDependenciesAsync([&](DependencyStatus s) { answers.push_back(s); });
        EXPECT_TRUE(answers.empty());
        // Stops one frame short of the answer: no steps for a delay of 1, two for a delay of 3.
        // The Step below is then the frame it is due.
        for (int f = 1; f < c.delay; ++f) Step();
        EXPECT_TRUE(answers.empty());
        Step();
        EXPECT_EQ(answers, std::vector<DependencyStatus>{c.status});
        // Extra frames show that the answer is given once and not repeated.
        Step(3);
        EXPECT_EQ(answers.size(), 1u);
        EXPECT_FALSE(sdk.dependencyCheckPending());
    }
    EXPECT_EQ(engine::DependencyStatusName(DependencyStatus::UnavailableMissing),
              "UnavailableMissing");
}

TEST_F(AnalyticsSdkTest, EventsGoToTheLogAndOneJsonLineEach) {
    AnalyticsSdk& sdk = AnalyticsSdk::Get();
    sdk.LogEvent("ready");
    const std::vector<AnalyticsParameter> params{
        {"level_id", "7"}, {"seconds", std::int64_t{12}}, {"ratio", 0.5}};
    sdk.LogEvent("level_start", params);
    ASSERT_EQ(sdk.LoggedEvents().size(), 2u);
    EXPECT_EQ(sdk.LoggedEvents()[1].parameters, params);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Info,
                                 "[AnalyticsSdk] level_start level_id=7, seconds=12, ratio=0.5"),
              1);

    std::ifstream in(sdk.EventFilePath());
    std::string line;
    std::vector<nlohmann::ordered_json> lines;
    while (std::getline(in, line)) lines.push_back(nlohmann::ordered_json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "ready");
    // An event without parameters leaves the key out instead of writing an empty object.
    EXPECT_FALSE(lines[0].contains("parameters"));
    // The ordered JSON type keeps keys as written, whereas the default one would sort ratio before
    // seconds. Numbers stay numbers, and the text "7" stays quoted.
    EXPECT_EQ(lines[1]["parameters"].dump(), R"({"level_id":"7","seconds":12,"ratio":0.5})");
}

TEST_F(AnalyticsSdkTest, DisabledCollectionDropsEvents) {
    AnalyticsSdk& sdk = AnalyticsSdk::Get();
    sdk.SetAnalyticsCollectionEnabled(false);
    sdk.LogEvent("lost");
    sdk.SetUserProperty("p", "v");
    EXPECT_TRUE(sdk.LoggedEvents().empty());
    EXPECT_TRUE(sdk.UserProperties().empty());
    // The file is not even created when nothing has been logged.
    EXPECT_FALSE(std::filesystem::exists(sdk.EventFilePath()));
}

}  // namespace
