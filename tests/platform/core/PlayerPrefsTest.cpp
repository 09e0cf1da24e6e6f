#include "platform/core/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/AtomicFile.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FolderEntries.h"

using engine::AtomicFile;
using engine::PlayerPrefs;
using testing_support::EngineFixture;

namespace {

class PlayerPrefsTest : public EngineFixture {
protected:
    static std::string FileText() {
        std::ifstream in(PlayerPrefs::FilePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void Relaunch() {
        engine::Engine::Reset();
        engine::Application::SetPersistentDataPath(dataDir.string());
    }
};

TEST_F(PlayerPrefsTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
    PlayerPrefs::SetFloat("BestTime_1_1", 12.5f);
    const std::string before = FileText();
    ASSERT_FALSE(before.empty());
    for (auto failing : {AtomicFile::Step::Write, AtomicFile::Step::Sync, AtomicFile::Step::Close,
                         AtomicFile::Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(failing));
        engine::Log::ClearCapture();
        AtomicFile::SetFaultHookForTesting([=](AtomicFile::Step step, const std::string&) {
            return step == failing ? ENOSPC : 0;
        });
        PlayerPrefs::SetFloat("BestTime_1_2", 30.0f);
        EXPECT_EQ(ErrorCount(), 1);
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, "PlayerPrefs: could not save '" +
                                                                  PlayerPrefs::FilePath() + "': "),
                  1);
        EXPECT_EQ(FileText(), before);
        EXPECT_EQ(testing_support::EntryNames(dataDir),
                  std::vector<std::string>{"playerprefs.txt"});
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BestTime_1_2"), 30.0f);  // kept for this launch
    }
    AtomicFile::SetFaultHookForTesting({});
    Relaunch();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BestTime_1_1"), 12.5f);
}

TEST_F(PlayerPrefsTest, AStoredFloatThatIsNotFiniteReadsAsAbsent) {
    std::ofstream(PlayerPrefs::FilePath()) << "f\tBestTime_1_1\tnan\n"
                                           << "f\tBestTime_1_2\tinf\n"
                                           << "f\tBestTime_1_3\t-inf\n"
                                           << "f\tBestTime_1_4\t20.5\n";
    EXPECT_FALSE(PlayerPrefs::HasKey("BestTime_1_1"));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BestTime_1_1", 7.0f), 7.0f);
    EXPECT_FALSE(PlayerPrefs::HasKey("BestTime_1_2"));
    EXPECT_FALSE(PlayerPrefs::HasKey("BestTime_1_3"));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BestTime_1_4"), 20.5f);
    EXPECT_EQ(WarningCount(), 3);  // one per entry, however often it is read
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning,
                                 "PlayerPrefs: skipped a damaged entry for 'BestTime_1_1'."),
              1);

    // A new best time takes the key again and survives the next launch.
    PlayerPrefs::SetFloat("BestTime_1_1", 41.0f);
    Relaunch();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BestTime_1_1"), 41.0f);
    EXPECT_EQ(FileText().find("nan"), std::string::npos);
    EXPECT_EQ(FileText().find("inf"), std::string::npos);
}

}  // namespace
