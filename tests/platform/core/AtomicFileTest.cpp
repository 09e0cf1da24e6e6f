/*
 * Runs AtomicFile's replacing write, its capped copy and its removal of leftover temporaries on
 * real files in the fixture's dataDir, then checks contents, folder entries and log counts. The
 * hook given to SetFaultHookForTesting is asked before a step takes effect: 0 lets the step go on,
 * an errno makes it fail with that error. The tests use it to record the order of steps, to fail
 * one of them or to run other code in the middle. A hook stays set until it is replaced, so a
 * later call that must run plainly needs it cleared first.
 */
#include "platform/core/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "tests/support/EngineFixture.h"
#include "tests/support/FolderEntries.h"

using engine::AtomicFile;
using Stage = engine::AtomicFile::Step;  // the fixture has a Step of its own
using testing_support::EngineFixture;
using testing_support::EntryNames;
using Names = std::vector<std::string>;

namespace {

// The most a copy in these tests may read.
constexpr std::uintmax_t kCap = 1u << 20;

// The name file.txt is written out again in the expected folder lists, so a change in target() has
// to be made there too.
class AtomicFileTest : public EngineFixture {
protected:
    std::string target() const { return (dataDir / "file.txt").string(); }
    // A file that can't be opened reads as an empty string, so a missing target shows up as a
    // mismatch with "old", not as an error of its own.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(AtomicFileTest, ReplacesThroughATemporaryAndSyncsTheFolderAfterTheRename) {
    std::vector<std::pair<Stage, std::string>> steps;
    AtomicFile::SetFaultHookForTesting([&](Stage step, const std::string& path) {
        steps.emplace_back(step, path);
        return 0;
    });
    AtomicFile::WriteReplacing(target(), "old");
    // Drops the steps of the first write, so the list shows the replacement of a file that already
    // exists.
    steps.clear();
    AtomicFile::WriteReplacing(target(), "new contents");

    EXPECT_EQ(Read(target()), "new contents");
    EXPECT_EQ(EntryNames(dataDir), Names{"file.txt"});
    // Sync comes before Rename so that a crash can't leave the name on data that never reached the
    // disk; SyncFolder comes last because the rename is a change to the folder. The hook is given
    // the target's path at each step, not the temporary's.
    const std::vector<std::pair<Stage, std::string>> expected = {
        {Stage::Create, target()}, {Stage::Write, target()},  {Stage::Sync, target()},
        {Stage::Close, target()},  {Stage::Rename, target()}, {Stage::SyncFolder, target()}};
    EXPECT_EQ(steps, expected);
}

TEST_F(AtomicFileTest, AFailedStepLeavesTheOldFileAndNoTemporary) {
    struct Case {
        Stage step;
        const char* message;
    };
    // SyncFolder is not in the table: by then the new file is in place, so its failure is handled
    // differently, as the next test shows.
    const Case cases[] = {
        {Stage::Create, "Could not create"},
        {Stage::Write, "Could not write"},
        {Stage::Sync, "Could not flush"},
        {Stage::Close, "Could not close"},
        {Stage::Rename, "Could not replace the file"},
    };
    AtomicFile::WriteReplacing(target(), "old");
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        // Takes the place of the last round's hook. In the Sync round, for example, Create and
        // Write go through, ENOSPC comes at the flush, and the temporary has to be gone by the
        // time the exception arrives.
        AtomicFile::SetFaultHookForTesting(
            [&](Stage step, const std::string&) { return step == c.step ? ENOSPC : 0; });
        try {
            AtomicFile::WriteReplacing(target(), "new");
            ADD_FAILURE() << "no error";
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code(), std::errc::no_space_on_device);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(Read(target()), "old");
        EXPECT_EQ(EntryNames(dataDir), Names{"file.txt"});
    }
}

TEST_F(AtomicFileTest, AFailedFolderSyncAfterTheRenameIsOneWarningAndTheNewFileStands) {
    // When the folder is synced the new file already has its name. An exception would tell the
    // caller that the write failed although the new contents are there, so a warning is expected
    // instead.
    AtomicFile::SetFaultHookForTesting(
        [](Stage step, const std::string&) { return step == Stage::SyncFolder ? EIO : 0; });
    EXPECT_NO_THROW(AtomicFile::WriteReplacing(target(), "new"));
    EXPECT_EQ(Read(target()), "new");
    EXPECT_EQ(WarningCount(), 1);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning,
                                 "Could not sync the folder of '" + target() +
                                     "': Input/output error; the new file is in place."),
              1);
    EXPECT_EQ(ErrorCount(), 0);
    EXPECT_EQ(EntryNames(dataDir), Names{"file.txt"});
}

TEST_F(AtomicFileTest, CopyReplacesTheTargetWholeOrNotAtAll) {
    const std::string source = (dataDir / "source.bin").string();
    std::string big(200'000, '\0');
    // 7 is odd, so i * 7 cut to a byte goes through all 256 values before repeating, NUL and
    // newline among them. The 200,000 bytes stay well under kCap, which is 1,048,576.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    AtomicFile::WriteReplacing(source, big);
    AtomicFile::WriteReplacing(target(), "old");

    // The disk fills before the copy's data is written, or once it is written, at the flush.
    for (Stage full : {Stage::Write, Stage::Sync}) {
        SCOPED_TRACE(static_cast<int>(full));
        AtomicFile::SetFaultHookForTesting(
            [full](Stage step, const std::string&) { return step == full ? ENOSPC : 0; });
        EXPECT_THROW(AtomicFile::CopyReplacing(source, target(), kCap), std::system_error);
        EXPECT_EQ(Read(target()), "old");
        // The extra parentheses keep the macro from splitting the list at its comma.
        EXPECT_EQ(EntryNames(dataDir), (Names{"file.txt", "source.bin"}));
    }

    AtomicFile::SetFaultHookForTesting({});
    AtomicFile::CopyReplacing(source, target(), kCap);
    // Compared inside EXPECT_TRUE so that a failure doesn't print 200,000 bytes.
    EXPECT_TRUE(Read(target()) == big);
    EXPECT_THROW(AtomicFile::CopyReplacing((dataDir / "absent").string(), target(), kCap),
                 std::system_error);
    EXPECT_TRUE(Read(target()) == big);
}

// A copy reads its source through the capped reader: what it refuses costs no write at all.
struct CopySource {
    const char* what;
    // A plain function pointer, so the lambdas in the table can't capture; they get the path as an
    // argument.
    void (*make)(const std::string& path);
    int error;  // 0: the copy is made
};
// gtest prints the parameter with this, so a failure shows the case's words and not its raw bytes.
std::ostream& operator<<(std::ostream& os, const CopySource& c) { return os << c.what; }

class AtomicFileCopySourceTest : public AtomicFileTest,
                                 public testing::WithParamInterface<CopySource> {};

TEST_P(AtomicFileCopySourceTest, ACopyIsMadeOnlyFromARegularFileWithinTheCap) {
    const CopySource& c = GetParam();
    const std::string source = (dataDir / "source").string();
    c.make(source);
    // This write and make both run before the hook is set, so the steps counted below come from
    // the copy alone.
    AtomicFile::WriteReplacing(target(), "old");
    const Names before = EntryNames(dataDir);

    // A copy that should be refused and still starts to write is stopped at once, so a huge
    // source never reaches the disk even when the refusal is missing.
    int steps = 0;
    AtomicFile::SetFaultHookForTesting([&](Stage, const std::string&) {
        ++steps;
        return c.error == 0 ? 0 : ENOSPC;
    });
    if (c.error == 0) {
        AtomicFile::CopyReplacing(source, target(), kCap);
        EXPECT_TRUE(Read(target()) == Read(source));
        // Holds because the one accepted case is exactly kCap long; a shorter accepted source
        // would fail here.
        EXPECT_EQ(std::filesystem::file_size(target()), kCap);
    } else {
        try {
            AtomicFile::CopyReplacing(source, target(), kCap);
            ADD_FAILURE() << "no error";
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code().value(), c.error) << e.what();
            EXPECT_NE(std::string(e.what()).find("'" + source + "'"), std::string::npos)
                << e.what();
        }
        EXPECT_EQ(steps, 0) << "a refused source is not written anywhere";
        EXPECT_EQ(Read(target()), "old");
        EXPECT_EQ(EntryNames(dataDir), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, AtomicFileCopySourceTest,
    testing::Values(
        CopySource{"at the cap",
                   [](const std::string& p) {
                       AtomicFile::WriteReplacing(p, std::string(kCap, 'x'));
                   },
                   0},
        CopySource{"one byte past the cap",
                   [](const std::string& p) {
                       // 1,048,577 bytes, the smallest size that must be refused.
                       AtomicFile::WriteReplacing(p, std::string(kCap + 1, 'x'));
                   },
                   EFBIG},
        // Sparse, so the test itself writes nothing real.
        CopySource{"a 1 GiB file",
                   [](const std::string& p) {
                       // Creates an empty file and closes it at once; resize_file then stretches
                       // it to 1024 times the cap. The braces matter, since std::ofstream(p);
                       // would declare a variable named p.
                       std::ofstream{p};
                       std::filesystem::resize_file(p, std::uintmax_t{1} << 30);
                   },
                   EFBIG},
        CopySource{"a folder",
                   [](const std::string& p) { std::filesystem::create_directory(p); }, EINVAL},
        CopySource{"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                   EINVAL},
        CopySource{"missing", [](const std::string&) {}, ENOENT}),
    [](const testing::TestParamInfo<CopySource>& info) {
        // Test names may not hold spaces, so "a 1 GiB file" becomes a1GiBfile. Two cases that
        // differ only in spaces would clash.
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

TEST_F(AtomicFileTest, TwoInterleavedWritersEachReplaceTheFileWhole) {
    // A second writer (another process on the same folder) runs its whole replacement while
    // the first is at each of its steps; both succeed and the later rename wins.
    for (Stage interrupted : {Stage::Write, Stage::Sync, Stage::Close, Stage::Rename}) {
        SCOPED_TRACE(static_cast<int>(interrupted));
        AtomicFile::WriteReplacing(target(), "old");
        bool second = false;
        AtomicFile::SetFaultHookForTesting([&](Stage step, const std::string&) {
            if (step == interrupted && !second) {
                // Set before the nested write, because that write comes back through this same
                // hook and would otherwise start another one, without end.
                second = true;
                AtomicFile::WriteReplacing(target(), "second writer");
            }
            return 0;
        });
        EXPECT_NO_THROW(AtomicFile::WriteReplacing(target(), "first writer"));
        // The hook refers to this round's second, so it has to go before the round ends and the
        // next one writes "old".
        AtomicFile::SetFaultHookForTesting({});
        EXPECT_TRUE(second);
        // The nested write has finished its rename before the first writer goes on, so the first
        // writer's rename is the later one. Both temporaries exist at once in one process, so the
        // process id alone can't tell their names apart.
        EXPECT_EQ(Read(target()), "first writer");
        EXPECT_EQ(EntryNames(dataDir), Names{"file.txt"});
    }
}

TEST_F(AtomicFileTest, ATemporaryLeftByAKilledProcessOfTheSameIdIsSteppedOver) {
    // A killed process leaves its temporaries; a later process may get the same id.
    const std::string stale = target() + ".tmp." + std::to_string(::getpid()) + ".";
    Names expected = {"file.txt"};
    for (int i = 0; i < 10; ++i) {
        // Takes the numbers 0 to 9 for this process id, so a writer that reaches one of them finds
        // the name in use and has to move on to a free one.
        std::ofstream(stale + std::to_string(i)) << "stale";
        expected.push_back("file.txt.tmp." + std::to_string(::getpid()) + "." + std::to_string(i));
    }
    std::sort(expected.begin(), expected.end());
    AtomicFile::WriteReplacing(target(), "new");
    EXPECT_EQ(Read(target()), "new");
    EXPECT_EQ(Read(stale + "0"), "stale");  // not ours to remove
    EXPECT_EQ(EntryNames(dataDir), expected);
}

TEST_F(AtomicFileTest, TheNewFileAndThenItsFolderAreFlushedToTheDisk) {
    using Flushed = std::pair<ino_t, bool>;  // inode, is a folder
    std::vector<Flushed> flushed;
    // Notes which file the descriptor belongs to, then still does the real fsync and passes on its
    // result.
    AtomicFile::SetSyncCallForTesting([&](int fd) {
        struct stat st {};
        if (::fstat(fd, &st) == 0) flushed.emplace_back(st.st_ino, S_ISDIR(st.st_mode));
        return ::fsync(fd);
    });
    auto inode = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    const std::string copy = (dataDir / "copy.txt").string();
    AtomicFile::WriteReplacing(target(), "new contents");
    AtomicFile::CopyReplacing(target(), copy, kCap);
    AtomicFile::SetSyncCallForTesting({});

    const ino_t folder = inode(dataDir.string());
    // A rename keeps the inode, so the one seen through the temporary's descriptor is the one the
    // finished file has. Two replacements give four flushes, file and then folder each time.
    const std::vector<Flushed> expected = {
        {inode(target()), false}, {folder, true}, {inode(copy), false}, {folder, true}};
    EXPECT_EQ(flushed, expected);
    EXPECT_EQ(Read(copy), "new contents");
}

TEST_F(AtomicFileTest, TheTemporaryOfAReplacementKilledBeforeItsRenameIsRemovedAndTheFileKept) {
    AtomicFile::WriteReplacing(target(), "old");
    // The child works on its own copy of memory, so its hook doesn't reach the parent, while the
    // folder on disk is shared.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Dies with its temporary written in full, as a kill just before the rename leaves it.
        AtomicFile::SetFaultHookForTesting([](Stage step, const std::string&) {
            // _exit ends the process on the spot: no destructor or exit handler runs, so the
            // temporary stays and the child never reaches the fixture's teardown.
            if (step == Stage::Rename) ::_exit(0);
            return 0;
        });
        AtomicFile::WriteReplacing(target(), "new");
        ::_exit(1);
    }
    int status = 0;
    // The folder is looked at only after the child has ended, when its temporary is complete.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(EntryNames(dataDir).size(), 2u) << "the killed replacement left its temporary";

    EXPECT_EQ(AtomicFile::RemoveLeftoverTemporaries(dataDir.string()), 1);
    EXPECT_EQ(EntryNames(dataDir), Names{"file.txt"});
    EXPECT_EQ(Read(target()), "old");
}

struct LeftoverCase {
    const char* entry;
    const char* onlyFor;  // the file whose temporaries go; empty for every file's
    bool removed;
};

class LeftoverTemporaryNameTest : public EngineFixture,
                                  public ::testing::WithParamInterface<LeftoverCase> {};

TEST_P(LeftoverTemporaryNameTest, GoesWhenNamedAsATemporaryOfTheFileAndOnlyThen) {
    const LeftoverCase& c = GetParam();
    // The real file next to the leftover; it has to survive whether or not the other entry goes.
    std::ofstream(dataDir / "qv.dat") << "save";
    std::ofstream(dataDir / c.entry) << "leftover";
    EXPECT_EQ(AtomicFile::RemoveLeftoverTemporaries(dataDir.string(), c.onlyFor), c.removed ? 1 : 0);
    EXPECT_EQ(std::filesystem::exists(dataDir / c.entry), !c.removed);
    EXPECT_TRUE(std::filesystem::exists(dataDir / "qv.dat"));
    EXPECT_EQ(WarningCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, LeftoverTemporaryNameTest,
    ::testing::Values(LeftoverCase{"qv.dat.tmp.4242.0", "", true},
                      LeftoverCase{"playerprefs.txt.tmp.1.17", "", true},
                      LeftoverCase{"qv.dat.tmp.4242.0", "qv.dat", true},
                      LeftoverCase{"qv.dat.bak.tmp.4242.0", "qv.dat", false},
                      LeftoverCase{"old.qv.dat.tmp.4242.0", "qv.dat", false},
                      LeftoverCase{"qv.dat.tmp.4242", "", false},
                      LeftoverCase{"qv.dat.tmp.4242.0.1", "", false},
                      LeftoverCase{"qv.dat.tmp.4242.", "", false},
                      LeftoverCase{"qv.dat.tmp..0", "", false},
                      LeftoverCase{"qv.dat.tmp.x1.0", "", false},
                      LeftoverCase{"qv.dat.tmp.-1.0", "", false},
                      LeftoverCase{"qv.dat.temp.4242.0", "", false},
                      LeftoverCase{".tmp.4242.0", "", false},
                      LeftoverCase{"notes.txt", "", false}),
    [](const ::testing::TestParamInfo<LeftoverCase>& info) {
        // The index keeps repeated entries apart: qv.dat.tmp.4242.0 becomes 0_qv_dat_tmp_4242_0 in
        // case 0 and 2_qv_dat_tmp_4242_0_of_qv_dat in case 2.
        std::string name = std::to_string(info.index) + "_" + info.param.entry;
        if (*info.param.onlyFor) name += std::string("_of_") + info.param.onlyFor;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(AtomicFileTest, LeftoverLinksGoUnfollowedWhileFoldersAndPipesStay) {
    namespace fs = std::filesystem;
    const fs::path outside = dataDir.parent_path() / "outside.txt";
    std::ofstream(outside) << "not the game's";
    fs::create_symlink(outside, dataDir / "qv.dat.tmp.1.1");
    fs::create_symlink("/dev/zero", dataDir / "qv.dat.tmp.1.2");
    // Points at nothing, so a check that followed links would see no file here and leave the link
    // behind.
    fs::create_symlink(dataDir / "nowhere", dataDir / "qv.dat.tmp.1.3");
    fs::create_directories(dataDir / "qv.dat.tmp.1.4");
    std::ofstream(dataDir / "qv.dat.tmp.1.4" / "qv.dat.tmp.5.6") << "inside a folder";
    ASSERT_EQ(::mkfifo((dataDir / "qv.dat.tmp.1.5").c_str(), 0600), 0);

    // The three links. Removing a link leaves its target alone, as the read of outside.txt
    // confirms below.
    EXPECT_EQ(AtomicFile::RemoveLeftoverTemporaries(dataDir.string()), 3);
    EXPECT_EQ(EntryNames(dataDir), (Names{"qv.dat.tmp.1.4", "qv.dat.tmp.1.5"}));
    EXPECT_EQ(EntryNames(dataDir / "qv.dat.tmp.1.4"), Names{"qv.dat.tmp.5.6"})
        << "not recursed into";
    EXPECT_EQ(Read(outside.string()), "not the game's");
    // A folder not made yet holds none.
    EXPECT_EQ(AtomicFile::RemoveLeftoverTemporaries((dataDir / "cloud").string()), 0);
    EXPECT_EQ(WarningCount(), 0);
}

}  // namespace
