/*
 * Checks how preferences travel between memory and one text file, where an entry is a type letter,
 * a key and a value separated by tabs. Setters save at once, and Relaunch() discards the memory so
 * that later reads must come from disk. Some tests make a chosen step of AtomicFile fail through
 * its hook; others write the file by hand, which has to happen before the first read loads it.
 * Warnings and errors are counted exactly, because a bad entry must be reported but not repeated.
 */
#include "platform/core/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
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
    // Returns the raw bytes, so two saves can be compared exactly. A file that cannot be opened
    // gives an empty string, which is why callers first check that the text is not empty.
    static std::string FileText() {
        std::ifstream in(PlayerPrefs::FilePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Acts as a new launch: the reset drops loaded values, and the path is set afterwards because
    // it belongs to the new engine. The fault hook is not touched here, so tests clear it
    // themselves first.
    void Relaunch() {
        engine::Engine::Reset();
        engine::Application::SetPersistentDataPath(dataDir.string());
    }
};

TEST_F(PlayerPrefsTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
    PlayerPrefs::SetFloat("BestTime_1_1", 12.5f);
    const std::string before = FileText();
    ASSERT_FALSE(before.empty());
    // These are the steps up to and including the rename, where a failure must leave the old file
    // as it was.
    for (auto failing : {AtomicFile::Step::Write, AtomicFile::Step::Sync, AtomicFile::Step::Close,
                         AtomicFile::Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(failing));
        // Starts the count afresh, so the single error expected below belongs to this round.
        engine::Log::ClearCapture();
        // The hook's result is the error number the step fails with; 0 lets the step go ahead.
        AtomicFile::SetFaultHookForTesting([=](AtomicFile::Step step, const std::string&) {
            return step == failing ? ENOSPC : 0;
        });
        PlayerPrefs::SetFloat("BestTime_1_2", 30.0f);
        EXPECT_EQ(ErrorCount(), 1);
        // The expected text ends before the reason, so the test does not depend on how the system
        // words the error.
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, "PlayerPrefs: could not save '" +
                                                                  PlayerPrefs::FilePath() + "': "),
                  1);
        EXPECT_EQ(FileText(), before);
        // Nothing but the real file may remain in the folder: a temporary file left by the failed
        // save would show up here.
        EXPECT_EQ(testing_support::EntryNames(dataDir),
                  std::vector<std::string>{"playerprefs.txt"});
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BestTime_1_2"), 30.0f);  // kept for this launch
    }
    // An empty function removes the hook. The relaunch then proves that the old file is not just
    // unchanged but still loads.
    AtomicFile::SetFaultHookForTesting({});
    Relaunch();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BestTime_1_1"), 12.5f);
}

// The folder sync comes after the rename, so the new content is already under the final name.
// Calling that a failed save would be wrong, hence one warning, no error, and a value that
// survives the relaunch.
TEST_F(PlayerPrefsTest, AFailedFolderSyncAfterTheNewFileIsInPlaceIsNoFailedSave) {
    AtomicFile::SetFaultHookForTesting([](AtomicFile::Step step, const std::string&) {
        return step == AtomicFile::Step::SyncFolder ? EIO : 0;
    });
    PlayerPrefs::SetFloat("BestTime_1_1", 12.5f);
    EXPECT_EQ(ErrorCount(), 0) << testing::PrintToString(Lines(engine::LogLevel::Error));
    EXPECT_EQ(WarningCount(), 1);
    AtomicFile::SetFaultHookForTesting({});
    Relaunch();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BestTime_1_1"), 12.5f);
}

TEST_F(PlayerPrefsTest, AStoredFloatThatIsNotFiniteReadsAsAbsent) {
    // The unnamed stream is closed at the end of this statement, so the whole file is on disk
    // before the first read. Three entries are damaged; the fourth must load in spite of them.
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
    // The save rewrites the file from the entries that were accepted. The two infinite ones vanish
    // as well, although their keys were never set again.
    EXPECT_EQ(FileText().find("nan"), std::string::npos);
    EXPECT_EQ(FileText().find("inf"), std::string::npos);
}

TEST_F(PlayerPrefsTest, AStoredNumberReadsOnlyWhenItsWholeTextIsAFiniteNumberOfItsType) {
    // A row with neither value filled in stands for a damaged entry: its key must be absent, the
    // defaults come back, and one warning names it.
    struct Case {
        const char* line;
        const char* key;
        std::optional<float> asFloat;  ///< for "f" entries
        std::optional<int> asInt;      ///< for "i" entries
    };
    // The rows aim at lenient parsing: trailing letters, hexadecimal, empty text, and numbers
    // outside the type's range. For example 4294967296 is 2 to the power 32, which would become 0
    // if cut down to 32 bits.
    const Case cases[] = {
        {"f\tF1\t1.5abc\n", "F1", std::nullopt, std::nullopt},
        {"f\tF2\t0x10\n", "F2", std::nullopt, std::nullopt},
        {"f\tF3\t\n", "F3", std::nullopt, std::nullopt},
        {"f\tF4\t1e39\n", "F4", std::nullopt, std::nullopt},  // beyond a float
        {"f\tF5\t-2.5\n", "F5", -2.5f, std::nullopt},         // a number; the caller judges
        {"f\tF6\t1.23456794e+10\n", "F6", 1.23456794e+10f, std::nullopt},
        {"i\tI1\t12abc\n", "I1", std::nullopt, std::nullopt},
        {"i\tI2\t3.5\n", "I2", std::nullopt, std::nullopt},
        {"i\tI3\t0x10\n", "I3", std::nullopt, std::nullopt},
        {"i\tI4\t4294967296\n", "I4", std::nullopt, std::nullopt},
        {"i\tI5\t-7\n", "I5", std::nullopt, -7},
        {"x\tX1\t5\n", "X1", std::nullopt, std::nullopt},  // no such type
    };
    {
        // The enclosing block closes the file, and so flushes it, before the first lookup.
        std::ofstream file(PlayerPrefs::FilePath());
        for (const Case& c : cases) file << c.line;
    }
    // Ends at 9 of the 12 rows, which makes 10 warnings in all with the one for the int read as a
    // float.
    int damaged = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const bool stored = c.asFloat || c.asInt;
        EXPECT_EQ(PlayerPrefs::HasKey(c.key), stored);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(c.key, 99.0f), c.asFloat.value_or(99.0f));
        // Float rows skip this read, because asking for an int there would add a type warning and
        // upset the total.
        if (!c.asFloat) {
            EXPECT_EQ(PlayerPrefs::GetInt(c.key, 99), c.asInt.value_or(99));
        }
        if (!stored) {
            ++damaged;
            EXPECT_EQ(engine::Log::Count(
                          engine::LogLevel::Warning,
                          std::string("PlayerPrefs: skipped a damaged entry for '") + c.key + "'."),
                      1);
        }
    }
    // The readable int was also read as a float: one warning for that.
    EXPECT_EQ(WarningCount(), damaged + 1);
}

TEST_F(PlayerPrefsTest, AKeyReadAsAnotherTypeReadsAsAbsentWithOneWarning) {
    std::ofstream(PlayerPrefs::FilePath()) << "i\tBestTime_1_1\t5\n"
                                           << "s\tBestTime_1_2\tfast\n";
    // Reads both keys twice: four mismatched reads, but one warning per key.
    for (int read = 0; read < 2; ++read) {
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BestTime_1_1", -1.0f), -1.0f);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BestTime_1_2", -1.0f), -1.0f);
    }
    EXPECT_EQ(WarningCount(), 2) << testing::PrintToString(Lines(engine::LogLevel::Warning));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning,
                                 "PlayerPrefs: 'BestTime_1_1' holds an int, not a float; read as "
                                 "absent."),
              1);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning,
                                 "PlayerPrefs: 'BestTime_1_2' holds a string, not a float; read as "
                                 "absent."),
              1);
    // Its own type still reads, and a new value of the asked type takes the key.
    EXPECT_EQ(PlayerPrefs::GetInt("BestTime_1_1"), 5);
    // The setter replaces the entry along with its type, so the int is gone after the relaunch.
    PlayerPrefs::SetFloat("BestTime_1_1", 9.5f);
    Relaunch();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BestTime_1_1"), 9.5f);
}

TEST_F(PlayerPrefsTest, AFileThatIsTooLargeOrNotARegularFileIsOneErrorNamingItAndReadsAsEmpty) {
    enum class Kind { TooLarge, LinkToDevZero, Folder };
    for (Kind kind : {Kind::TooLarge, Kind::LinkToDevZero, Kind::Folder}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Forgets what the previous round loaded; otherwise the new file would not be looked at.
        Relaunch();
        engine::Log::ClearCapture();
        const std::filesystem::path file = PlayerPrefs::FilePath();
        std::filesystem::remove_all(file);
        if (kind == Kind::TooLarge) {
            std::ofstream out(file, std::ios::binary);
            const std::string line = "f\tBestTime_1_1\t9.5\n";
            // Writes one line more than fits. With 19-byte lines and a limit of 100, that would be
            // 6 lines or 114 bytes. The lines themselves are valid, so an absent key shows that no
            // part of the file was used.
            for (std::uintmax_t n = 0; n <= PlayerPrefs::MAX_FILE_BYTES / line.size(); ++n) out << line;
        } else if (kind == Kind::LinkToDevZero) {
            // This device never reaches an end, so reading until the end of the file would hang.
            // The link has to be recognised by what it points to.
            std::filesystem::create_symlink("/dev/zero", file);
        } else {
            std::filesystem::create_directories(file);
        }
        EXPECT_FALSE(PlayerPrefs::HasKey("BestTime_1_1"));
        const std::vector<std::string> errors = Lines(engine::LogLevel::Error);
        // Stops the test here if the count is off, since the lines below index the first element.
        ASSERT_EQ(errors.size(), 1u);
        // A reverse search limited to position 0 is a "starts with" test.
        EXPECT_EQ(errors[0].rfind("PlayerPrefs: '" + file.string() + "' ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find("; no preferences loaded."), std::string::npos) << errors[0];
        // Removes the link itself and not its target, and clears a folder just as well.
        std::filesystem::remove_all(file);
    }
    Relaunch();
    engine::Log::ClearCapture();
    EXPECT_FALSE(PlayerPrefs::HasKey("BestTime_1_1"));
    EXPECT_EQ(ErrorCount(), 0) << "no file yet is no error";
}

}  // namespace
