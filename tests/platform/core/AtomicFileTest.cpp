/*
 * Checks the order of steps when a file is replaced through a temporary, and what is left on disk
 * when one fails. The fault hook is called with a step and its path; returning 0 lets the step
 * run, and an errno value makes it fail. Up to the rename the old file stays whole, and from then
 * on the new contents are in place, even if the folder sync reports an error.
 */
#include "platform/core/AtomicFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/EngineFixture.h"

using engine::AtomicFile;
using Stage = engine::AtomicFile::Step;  // the fixture has a Step of its own
using testing_support::EngineFixture;

namespace {

class AtomicFileTest : public EngineFixture {
protected:
    std::string target() const { return (dataDir / "file.txt").string(); }
    static std::string Read(const std::string& path) {
        // Binary mode keeps the bytes as they are. A file that can't be opened reads as empty
        // text.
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
    // The first write only puts an old file in place; dropping its steps leaves just those of the
    // replacement.
    steps.clear();
    AtomicFile::WriteReplacing(target(), "new contents");

    EXPECT_EQ(Read(target()), "new contents");
    EXPECT_FALSE(std::filesystem::exists(target() + ".tmp"));
    const std::string temp = target() + ".tmp";
    // The data is synced before the rename, so the final name never points to contents that have
    // not been flushed. The folder sync comes last because it makes the rename itself durable.
    const std::vector<std::pair<Stage, std::string>> expected = {
        {Stage::Create, temp}, {Stage::Write, temp},      {Stage::Sync, temp},
        {Stage::Close, temp},  {Stage::Rename, target()}, {Stage::SyncFolder, target()}};
    EXPECT_EQ(steps, expected);
}

TEST_F(AtomicFileTest, AFailedStepLeavesTheOldFileAndNoTemporary) {
    struct Case {
        Stage step;
        const char* message;
    };
    // SyncFolder is left out because the old file is already replaced by then; the next test
    // covers it.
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
        AtomicFile::SetFaultHookForTesting(
            [&](Stage step, const std::string&) { return step == c.step ? ENOSPC : 0; });
        try {
            AtomicFile::WriteReplacing(target(), "new");
            // Reached only when the write did not throw.
            ADD_FAILURE() << "no error";
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code(), std::errc::no_space_on_device);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(Read(target()), "old");
        EXPECT_FALSE(std::filesystem::exists(target() + ".tmp"));
    }
}

TEST_F(AtomicFileTest, AFailedFolderSyncIsReportedAfterTheNewFileIsInPlace) {
    AtomicFile::SetFaultHookForTesting(
        [](Stage step, const std::string&) { return step == Stage::SyncFolder ? EIO : 0; });
    // The exception does not mean the write was undone, so a caller must not assume that the old
    // contents are still there.
    EXPECT_THROW(AtomicFile::WriteReplacing(target(), "new"), std::system_error);
    EXPECT_EQ(Read(target()), "new");
}

TEST_F(AtomicFileTest, CopyReplacesTheTargetWholeOrNotAtAll) {
    const std::string source = (dataDir / "source.bin").string();
    std::string big(200'000, '\0');  // several read chunks
    // The values wrap at 256, so the data holds every byte value, zeros included: index 37 gives
    // 259, stored as 3.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    AtomicFile::WriteReplacing(source, big);
    AtomicFile::WriteReplacing(target(), "old");

    // The counter lives inside the lambda and grows only on Write steps. The first chunk is
    // written and the second fails, which leaves a half-filled temporary to clean up.
    AtomicFile::SetFaultHookForTesting([n = 0](Stage step, const std::string&) mutable {
        return step == Stage::Write && ++n == 2 ? ENOSPC : 0;  // the disk fills mid-copy
    });
    EXPECT_THROW(AtomicFile::CopyReplacing(source, target()), std::system_error);
    EXPECT_EQ(Read(target()), "old");
    EXPECT_FALSE(std::filesystem::exists(target() + ".tmp"));

    // An empty hook turns the faults off again.
    AtomicFile::SetFaultHookForTesting({});
    AtomicFile::CopyReplacing(source, target());
    EXPECT_EQ(Read(target()), big);
    // A missing source throws as well and leaves the target as it was.
    EXPECT_THROW(AtomicFile::CopyReplacing((dataDir / "absent").string(), target()),
                 std::system_error);
    EXPECT_EQ(Read(target()), big);
}

}  // namespace
