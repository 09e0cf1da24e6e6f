// Two `velbrook` processes started together on one data folder, as when a launcher starts
// the game twice: both sessions save, and every copy of the save stays whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"
#include "tests/support/FolderEntries.h"

namespace {

namespace fs = std::filesystem;

struct Session {
    int status = -1;
    std::string out;
    std::string err;
};

class TwoProcessesTest : public testing_support::EngineFixture {
protected:
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

    /// Starts `count` sessions on `profile` at once and waits for all of them.
    std::vector<Session> RunTogether(const fs::path& profile, int count,
                                     const std::string& args = "") const {
        std::string command;
        for (int i = 0; i < count; ++i) {
            const fs::path base = dataDir / ("session" + std::to_string(i));
            command += "( " + Quoted(VELBROOK_EXECUTABLE) + " --data-dir " + Quoted(profile) + " " +
                       args + " >" + Quoted(base.string() + ".out") + " 2>" +
                       Quoted(base.string() + ".err") + " </dev/null; echo $? >" +
                       Quoted(base.string() + ".status") + " ) & ";
        }
        command += "wait";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::vector<Session> sessions(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const fs::path base = dataDir / ("session" + std::to_string(i));
            Session& s = sessions[static_cast<std::size_t>(i)];
            std::istringstream(Read(base.string() + ".status")) >> s.status;
            s.out = Read(base.string() + ".out");
            s.err = Read(base.string() + ".err");
        }
        return sessions;
    }

    /// Whether a fresh start whose only save is a copy of `file` loads it as a valid save.
    void ExpectLoadsValid(const fs::path& file) const {
        SCOPED_TRACE(file.string());
        const fs::path profile = dataDir / "check" / "profile";
        fs::remove_all(profile.parent_path());
        fs::create_directories(profile);
        ASSERT_TRUE(fs::copy_file(file, profile / "qv.dat"));
        const Session check = RunTogether(profile, 1, "--frames 0").front();
        EXPECT_EQ(check.status, 0) << check.err;
        EXPECT_NE(check.out.find("Loaded Velbrook save status: Valid | Signed save valid."),
                  std::string::npos)
            << check.out << check.err;
        EXPECT_EQ(check.err.find("LoadPlayerData failed"), std::string::npos) << check.err;
    }
};

TEST_F(TwoProcessesTest, TwoSessionsStartedTogetherOnAFreshFolderBothSaveAndLeaveWholeSaves) {
    // A collision shows in about one start of three; eight rounds catch it almost surely.
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path profile = dataDir / ("round" + std::to_string(round)) / "profile";
        for (const Session& s : RunTogether(profile, 2)) {
            EXPECT_EQ(s.status, 0) << s.err;
            EXPECT_EQ(s.err.find("SavePlayerData failed"), std::string::npos) << s.err;
            EXPECT_NE(s.out.find("Player record: "), std::string::npos) << s.out;
        }
        for (const fs::path& save :
             {profile / "qv.dat", profile / "qv.dat.bak", fs::path(profile.string() + ".dat")})
            ExpectLoadsValid(save);
        for (const fs::path& folder : {profile, profile.parent_path()})
            for (const std::string& name : testing_support::EntryNames(folder))
                EXPECT_EQ(name.find(".tmp"), std::string::npos) << "left behind: " << name;
    }
}

}  // namespace
