// The state file of the local services: damaged files read as empty with one error naming
// them and are replaced whole; wrong-typed values read as absent; writes keep the old file
// whole when any step fails.
#include "platform/services/ServiceStateFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/AtomicFile.h"
#include "tests/support/DamagedFiles.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// The object under test is given the bare name while path() puts the same name under dataDir. The
// tests damage or read the file through path(), so both must lead to the same file.
class ServiceStateFileTest : public testing_support::EngineFixture {
protected:
    ServiceStateFile state{"state.json"};
    std::filesystem::path path() const { return dataDir / "state.json"; }
    std::string Contents() const {
        std::ifstream in(path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    /// Error lines that name the state file.
    int ErrorsNamingIt() const {
        int n = 0;
        // Each comparison adds 0 or 1, so a line that names the file twice still counts once.
        for (const std::string& line : Lines(LogLevel::Error)) n += line.find(path().string()) != std::string::npos;
        return n;
    }
};

TEST_F(ServiceStateFileTest, ADamagedFileReadsAsEmptyWithOneErrorNamingItAndIsReplacedWhole) {
    auto cases = testing_support::DamageOfAJsonObject();
    cases.push_back(testing_support::Sparse("one byte over the cap", ServiceStateFile::MAX_BYTES + 1));
    for (const testing_support::Damage& damage : cases) {
        SCOPED_TRACE(damage.name);
        // The last case may have left a folder or a file with content, and remove_all clears
        // either one.
        std::filesystem::remove_all(path());
        Log::ClearCapture();
        damage.make(path());
        ServiceStateFile fresh("state.json");  // a launch of its own
        EXPECT_EQ(fresh.GetInt("a", -7), -7);
        // The second read must give the default without logging again; the error count below
        // covers both reads.
        EXPECT_EQ(fresh.GetInt("a", -7), -7);
        const bool folder = std::filesystem::is_directory(path());
        EXPECT_EQ(fresh.SetInt("b", 3), !folder) << "a folder is left alone";
        // For a file, the reads log one error and the successful write adds none. For a folder,
        // the refused write logs a second one.
        EXPECT_EQ(ErrorsNamingIt(), folder ? 2 : 1) << testing::PrintToString(Lines(LogLevel::Error));
        if (!folder) {
            EXPECT_EQ(fresh.GetInt("b", 0), 3);
            // The exact text shows that nothing of the damaged content was carried into the new
            // file.
            EXPECT_EQ(Contents(), R"({"b":3})");
        }
    }
}

TEST_F(ServiceStateFileTest, AValueOfAnotherTypeOrOutOfRangeReadsAsAbsentAndTheRestIsKept) {
    // The two long numbers lie one past INT_MAX and one below INT_MIN. 1e3 equals 1000 and would
    // fit, yet it too reads as absent because of how it is written.
    const char* values[] = {"\"5\"", "5.5", "true", "null", "{}", "[5]", "2147483648", "-2147483649", "1e3"};
    for (const char* value : values) {
        SCOPED_TRACE(value);
        Log::ClearCapture();
        // The same state object serves every round while the file changes under it, so its reads
        // must follow what is on disk now.
        testing_support::WriteText(path(), std::string(R"({"odd": )") + value + R"(, "good": 4})");
        EXPECT_EQ(state.GetInt("odd", -1), -1);
        EXPECT_EQ(state.GetInt("good", 0), 4);
        EXPECT_EQ(ErrorsNamingIt(), 1);
        EXPECT_TRUE(state.SetInt("new", 1));
        EXPECT_EQ(state.GetInt("good", 0), 4);
        EXPECT_EQ(state.GetInt("new", 0), 1);
    }
    testing_support::WriteText(path(), R"({"low": -2147483648, "high": 2147483647})");
    EXPECT_EQ(state.GetInt("low", 0), INT_MIN);
    EXPECT_EQ(state.GetInt("high", 0), INT_MAX);
}

TEST_F(ServiceStateFileTest, AWriteThatFailsAtAnyStepAnswersFalseAndKeepsTheOldFile) {
    ASSERT_TRUE(state.SetInt("kept", 1));
    const std::string old = Contents();
    for (AtomicFile::Step failing : {AtomicFile::Step::Create, AtomicFile::Step::Write, AtomicFile::Step::Sync,
                                     AtomicFile::Step::Close, AtomicFile::Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(failing));
        Log::ClearCapture();
        // A nonzero answer from the hook is the errno the step fails with, and 0 lets the step go
        // ahead. Each round therefore fails at exactly one step.
        AtomicFile::SetFaultHookForTesting(
            [failing](AtomicFile::Step step, const std::string&) { return step == failing ? ENOSPC : 0; });
        EXPECT_FALSE(state.SetInt("kept", 2));
        EXPECT_EQ(ErrorsNamingIt(), 1);
        // The hook is set through a static call and so is not tied to this state object. The
        // checks before this line are EXPECTs, which carry on after a failure, so the hook is
        // still taken out.
        AtomicFile::SetFaultHookForTesting({});
        EXPECT_EQ(Contents(), old);
        EXPECT_EQ(state.GetInt("kept", 0), 1);
    }
}

}  // namespace
