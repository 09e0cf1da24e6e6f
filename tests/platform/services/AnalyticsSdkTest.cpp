/*
 * Drives the analytics SDK through its dependency check, event logging, disabled collection and an
 * event file that cannot be written. Answers are timed by stepping frames, and events are checked
 * in three places: the list in memory, the captured log and the JSON file.
 */
#include "platform/services/AnalyticsSdk.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/DamagedFiles.h"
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
        engine::Engine::Reset();
        AnalyticsSdk& sdk = AnalyticsSdk::Get();
        sdk.SetDependencyStatus(c.status);
        sdk.SetAnswerDelayFrames(c.delay);
        std::vector<DependencyStatus> answers;
        sdk.CheckAndFixDependenciesAsync([&](DependencyStatus s) { answers.push_back(s); });
        EXPECT_TRUE(answers.empty());
        // Steps to one frame short of the delay: not at all for a delay of 1, twice for 3. The
        // next Step must bring the answer.
        for (int f = 1; f < c.delay; ++f) Step();
        EXPECT_TRUE(answers.empty());
        Step();
        EXPECT_EQ(answers, std::vector<DependencyStatus>{c.status});
        // Further frames must not repeat the answer.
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

    // The file is read while the SDK is still running, so LogEvent must have written each line out
    // by the time it returns.
    std::ifstream in(sdk.EventFilePath());
    std::string line;
    std::vector<nlohmann::ordered_json> lines;
    while (std::getline(in, line)) lines.push_back(nlohmann::ordered_json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "ready");
    EXPECT_FALSE(lines[0].contains("parameters"));
    // ordered_json keeps the keys in file order, so the text can be compared exactly. "7" stays a
    // quoted string while 12 and 0.5 are numbers.
    EXPECT_EQ(lines[1]["parameters"].dump(), R"({"level_id":"7","seconds":12,"ratio":0.5})");
}

TEST_F(AnalyticsSdkTest, DisabledCollectionDropsEvents) {
    AnalyticsSdk& sdk = AnalyticsSdk::Get();
    sdk.SetAnalyticsCollectionEnabled(false);
    sdk.LogEvent("lost");
    sdk.SetUserProperty("p", "v");
    EXPECT_TRUE(sdk.LoggedEvents().empty());
    EXPECT_TRUE(sdk.UserProperties().empty());
    EXPECT_FALSE(std::filesystem::exists(sdk.EventFilePath()));
}

TEST_F(AnalyticsSdkTest, ALogThatIsNotARegularFileIsOneErrorNamingItAndTheEventsGoOnWithoutIt) {
    namespace fs = std::filesystem;
    // Lies outside the data folder, so a write that follows the link shows up as a size other than
    // 0.
    const fs::path elsewhere = dataDir.parent_path() / "elsewhere.jsonl";
    std::vector<testing_support::Damage> damages = testing_support::DamageOfAnyFile();
    damages.push_back({"a link to a file elsewhere", [&](const fs::path& path) {
                           std::ofstream(elsewhere).flush();
                           fs::create_symlink(elsewhere, path);
                       }});
    int reader = -1;  // a pipe with a reader takes writes without waiting
    damages.push_back({"a pipe someone reads", [&](const fs::path& path) {
                           ::mkfifo(path.c_str(), 0600);
                           // O_NONBLOCK lets the open return at once although nobody writes yet.
                           // The descriptor stays open past the loop for the final read.
                           reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
                       }});
    for (const testing_support::Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        engine::Engine::Reset();
        engine::Application::SetPersistentDataPath(dataDir.string());
        // Drops the errors of the damage before, so the counts below start at 0.
        engine::Log::ClearCapture();
        AnalyticsSdk& sdk = AnalyticsSdk::Get();
        const fs::path log = sdk.EventFilePath();
        fs::remove_all(log);
        damage.make(log);

        // A writer that waits on the pipe fails the test instead of holding the suite.
        const bool waited = testing_support::WaitedOnFile(log, [&] {
            sdk.LogEvent("first");
            sdk.LogEvent("second");
        });
        EXPECT_FALSE(waited) << "logging waited on the file";

        EXPECT_EQ(sdk.LoggedEvents().size(), 2u);
        // Two events but one error: the failure is reported once, and both events are still kept
        // in memory.
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 1);
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error,
                                     "[AnalyticsSdk] cannot write " + log.string()),
                  1);
        // symlink_status looks at the link itself, so a link to a regular file passes as long as
        // it was not replaced.
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(log))) << "left as it was";
    }
    EXPECT_EQ(fs::file_size(elsewhere), 0u) << "nothing written through the link";
    char byte = 0;
    // read gives 0 when no writer has the pipe open and -1 when one has but sent nothing; 1 would
    // mean a byte got in.
    EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing written into the pipe";
    ::close(reader);
}

}  // namespace
