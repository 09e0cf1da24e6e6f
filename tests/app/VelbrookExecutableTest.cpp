// The built `velbrook` executable, run as scripts/run.sh runs it: its command line, its exit
// status and what a fresh session leaves in the data folder.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/DamagedFiles.h"
#include "tests/support/EngineFixture.h"

namespace {

// Carries one finished run from Velbrook to the assertions. The program runs as a separate
// process, so the tests can judge it only by its exit code, its two captured streams and the files
// it leaves on disk. A status of -1 means that no normal exit was seen, which no expected code
// matches.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
    // Splits err at newlines. The newline that ends the last line adds no empty entry, so "a\nb\n"
    // gives two lines and an empty err gives none, but a blank line in the middle still counts.
    std::vector<std::string> ErrLines() const {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

// Runs within one test share the same profile folder, so calling Velbrook twice plays two launches
// of the same player. A test that needs a new player in between has to clear the folder itself.
class VelbrookExecutableTest : public testing_support::EngineFixture {
protected:
    // Lies one level below dataDir, so the captured streams and the legacy save "profile.dat" sit
    // beside the profile and not in it.
    std::filesystem::path Profile() const { return dataDir / "profile"; }

    /// Runs velbrook with `args` (shell words) and the test's own profile folder. A run that
    /// hangs is killed after a minute (status 137) rather than holding the suite.
    Outcome Velbrook(const std::string& args) const {
        // Each run truncates and rewrites these two files. An Outcome holds copies of their text,
        // so an earlier one stays valid after the next run.
        const std::filesystem::path out = dataDir / "stdout.txt", err = dataDir / "stderr.txt";
        // The paths are quoted but args is not: the shell must split it into words, so a path
        // inside args needs quotes of its own. With stdin on /dev/null, a read from it meets the
        // end of the file at once and can't wait for a terminal.
        const std::string command = std::string("timeout -s KILL 60 '") + VELBROOK_EXECUTABLE +
                                    "' --data-dir '" +
                                    Profile().string() + "' " + args + " >'" + out.string() + "' 2>'" +
                                    err.string() + "' </dev/null";
        Outcome run;
        const int raw = std::system(command.c_str());
        // std::system returns a wait status, not an exit code, so the code has to be unpacked. The
        // shell passes on the code of timeout, which is the program's own unless the time ran out.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = Read(out);
        run.err = Read(err);
        return run;
    }
    // A file that is missing or can't be opened reads as an empty string, so a failure here shows
    // up in the assertions on the text. Binary mode keeps the bytes as they were written.
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(VelbrookExecutableTest, AFreshSessionWinsAndDeliversTheQueuedNewPlayerEvent) {
    const Outcome run = Velbrook("");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Player record: 550 coins; finished levels: car 1"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[Analytics SENT] new_player_start"), std::string::npos);

    // What the analytics service received, in order.
    std::vector<std::string> received;
    std::ifstream events(Profile() / "analytics_events.jsonl");
    // A line that isn't JSON, or has no "event" string, throws here and fails the test, so this
    // also checks that each line of the log is a complete record.
    for (std::string line; std::getline(events, line);)
        received.push_back(nlohmann::json::parse(line).at("event").get<std::string>());
    // Stops the test before the two indexed reads below. More events may follow, but nothing may
    // come before or between these two.
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received[0], "analytics_service_ready");
    EXPECT_EQ(received[1], "new_player_start");
}

TEST_F(VelbrookExecutableTest, ABadNumberIsOneLineNamingTheFlagAndItsRange) {
    struct Case {
        const char* args;
        const char* flag;
        const char* range;
    };
    // Each row fails in its own way: nan compares false with both bounds, 1e-300 is positive but
    // under the minimum, 1e999 is too large for a double, and 5x starts with a valid number.
    // 4294967296 is 2^32, one more than the highest seed.
    const Case cases[] = {
        {"--frame-time nan", "--frame-time", "a number from 0.0001 to 1"},
        {"--frame-time 0", "--frame-time", "a number from 0.0001 to 1"},
        {"--frame-time inf", "--frame-time", "a number from 0.0001 to 1"},
        {"--frame-time 1e-300", "--frame-time", "a number from 0.0001 to 1"},
        {"--seconds nan", "--seconds", "a number from 0 to 86400"},
        {"--seconds 4e7", "--seconds", "a number from 0 to 86400"},
        {"--seconds -1", "--seconds", "a number from 0 to 86400"},
        {"--seconds 1e999", "--seconds", "a number from 0 to 86400"},
        {"--seconds 5x", "--seconds", "a number from 0 to 86400"},
        {"--frames -1", "--frames", "a whole number from 0 to 1000000000"},
        {"--frames 4000000000", "--frames", "a whole number from 0 to 1000000000"},
        {"--frames 2.5", "--frames", "a whole number from 0 to 1000000000"},
        {"--seed -1", "--seed", "a whole number from 0 to 4294967295"},
        {"--seed 4294967296", "--seed", "a whole number from 0 to 4294967295"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome run = Velbrook(c.args);
        EXPECT_NE(run.status, 0);
        const std::vector<std::string> lines = run.ErrLines();
        // The checks below read lines[0], so any other count has to end the test here. That also
        // skips the remaining cases.
        ASSERT_EQ(lines.size(), 1u) << run.err;
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a "starts with" test.
        EXPECT_EQ(lines[0].rfind(std::string("velbrook: ") + c.flag + ":", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.range), std::string::npos) << lines[0];
        EXPECT_LT(lines[0].size(), 120u) << lines[0];
        EXPECT_EQ(run.out.find("Played"), std::string::npos) << "nothing played";
    }
}

TEST_F(VelbrookExecutableTest, ABoundPlaysItsFramesAndWarnsOfTheReplayItCutShort) {
    struct Case {
        const char* args;
        const char* played;
        const char* warning;  // the runner's one line on stderr; empty for none
    };
    // The bundled replay's first event comes at 3 s.
    const Case cases[] = {
        {"--seconds 1 --frame-time 0.25", "Played 4 frames (1 s of game at 0.25 s a frame)",
         "velbrook: warning: the run ended with 9 of 9 replay events unplayed"},
        {"--seconds 0", "Played 0 frames", "velbrook: warning: the run ended with 9 of 9 replay events unplayed"},
        {"--frames 0", "Played 0 frames", "velbrook: warning: the run ended with 9 of 9 replay events unplayed"},
        {"--seconds 3.2", "Played 192 frames", "velbrook: warning: the run ended with 8 of 9 replay events unplayed"},
        {"--seconds 60", "Played ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Makes each case a first session again. The folder must be recreated before the run,
        // because the shell opens the redirected output files in it.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        const Outcome run = Velbrook(c.args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(c.played), std::string::npos) << run.out;
        // The log's warnings share stderr; the runner's own lines begin with its name.
        std::vector<std::string> lines;
        for (const std::string& line : run.ErrLines())
            if (line.rfind("velbrook:", 0) == 0) lines.push_back(line);
        // Tests the first character, which is the terminator when the row expects no warning.
        if (*c.warning)
            EXPECT_EQ(lines, std::vector<std::string>{c.warning});
        else
            EXPECT_TRUE(lines.empty()) << run.err;
    }
}

TEST_F(VelbrookExecutableTest, FramesAndSecondsAreOneBoundNotTwo) {
    const Outcome run = Velbrook("--frames 3 --seconds 1");
    EXPECT_NE(run.status, 0);
    // Compares the whole of stderr, so a second message or a usage text would fail the test as
    // well.
    EXPECT_EQ(run.ErrLines(), std::vector<std::string>{"velbrook: --frames excludes --seconds"});
    EXPECT_EQ(run.out.find("Played"), std::string::npos) << "nothing played";
}

TEST_F(VelbrookExecutableTest, TheSameSeedDrawsTheSameChallengeLevelAndNoSeedDrawsItsOwn) {
    ASSERT_EQ(Velbrook("").status, 0);  // the first session; the next ones open the main screen
    // Begins with a space because it is appended straight after other flags, and quotes the path
    // to keep it one shell word.
    const std::string challenge = std::string(" --replay '") + VELBROOK_TEST_REPLAYS + "/challenge_start.json'";
    // Returns the text from the mark to the end of its line, or an empty string when the event was
    // never logged. Two empty results would compare equal, so the game_mode check below is what
    // proves that a level was drawn.
    auto drawnLevel = [](const std::string& out) {
        const std::string mark = "[AnalyticsSdk] level_start ";
        const size_t at = out.find(mark);
        return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
    };
    // The range's ends are seeds like any other: 0 is not "none".
    for (const char* seed : {"7", "0", "4294967295"}) {
        SCOPED_TRACE(seed);
        const std::string args = std::string("--seed ") + seed + " --seconds 8" + challenge;
        const Outcome a = Velbrook(args);
        // This run starts from the profile that the first one has just used, so the draw has to
        // follow the seed even though a session lies between them.
        const Outcome b = Velbrook(args);
        ASSERT_EQ(a.status, 0) << a.err;
        ASSERT_EQ(b.status, 0) << b.err;
        EXPECT_NE(drawnLevel(a.out).find("game_mode=korvan"), std::string::npos) << a.out;
        EXPECT_EQ(drawnLevel(a.out), drawnLevel(b.out));
        // The full stop and newline belong to the match: without them seed 7 would also be found
        // in "Random seed: 75".
        EXPECT_NE(a.out.find(std::string("Random seed: ") + seed + ".\n"), std::string::npos) << a.out;
    }

    // Without a seed each launch takes its own from the system.
    auto seedOf = [](const std::string& out) {
        const std::string mark = "Random seed: ";
        const size_t at = out.find(mark);
        return at == std::string::npos ? std::string() : out.substr(at + mark.size(), out.find('.', at) - at - mark.size());
    };
    const std::string s1 = seedOf(Velbrook("--frames 1").out), s2 = seedOf(Velbrook("--frames 1").out);
    // Without this check, one missing seed line would still count as two different seeds.
    EXPECT_FALSE(s1.empty());
    EXPECT_NE(s1, s2);
}

TEST_F(VelbrookExecutableTest, AnEndlessReplayFileIsRefusedUnread) {
    const Outcome run = Velbrook("--replay /dev/zero");
    // /dev/zero never ends, so a program that tried to read all of it would be killed and give 137
    // instead of 2.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "velbrook: bad replay: /dev/zero: not a regular file\n");
}

TEST_F(VelbrookExecutableTest, ASessionThatCannotSaveExitsWithAFailureAfterItsRecord) {
    // A folder where the save file should be: every save of the session fails.
    std::filesystem::create_directories(Profile() / "qv.dat");
    const Outcome run = Velbrook("--frames 5");
    // A session that started and then failed gives 1, unlike the 2 of a launch refused for its
    // replay file or data folder.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("Player record: "), std::string::npos) << "the record is still printed";
    const std::vector<std::string> lines = run.ErrLines();
    // Calling back() on an empty vector is undefined, so this has to stop the test first. Other
    // messages may come earlier on stderr; the failure must be the last line.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("velbrook: the session failed: SavePlayerData failed", 0), 0u) << lines.back();
}

TEST_F(VelbrookExecutableTest, AStoredBestTimeNoRunCouldBeatGivesWayToTheWinWithOneWarning) {
    auto bestTimeLine = [](const std::string& out) {
        const std::size_t at = out.find("Best time BestTime_1_1: ");
        return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
    };
    // The first run supplies the expected time, so no number is fixed here. The comparison relies
    // on a fresh session winning in the same time on each launch.
    const Outcome fresh = Velbrook("");
    ASSERT_EQ(fresh.status, 0) << fresh.err;
    const std::string won = bestTimeLine(fresh.out);
    ASSERT_FALSE(won.empty()) << fresh.out;

    // The fields are type, key and value, separated by tabs. 0 and -3.5 are numbers but not
    // positive times, 1.5abc has trailing text, 0x10 is hexadecimal, and the last two rows carry
    // another type letter than f.
    const char* stored[] = {"f\tBestTime_1_1\t0\n",      "f\tBestTime_1_1\t-3.5\n",
                            "f\tBestTime_1_1\t1.5abc\n", "f\tBestTime_1_1\t0x10\n",
                            "i\tBestTime_1_1\t5\n",      "s\tBestTime_1_1\tfast\n"};
    for (const char* line : stored) {
        SCOPED_TRACE(line);
        // A fresh player again: no profile and no legacy save beside it.
        std::filesystem::remove_all(Profile());
        // Appending to the string names the sibling "profile.dat"; the / operator would name a
        // file inside the profile.
        std::filesystem::remove(Profile().string() + ".dat");
        std::filesystem::create_directories(Profile());
        // The temporary stream closes at the end of this statement, so the line is on disk before
        // the program starts.
        std::ofstream(Profile() / "playerprefs.txt") << line;
        const Outcome run = Velbrook("");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(bestTimeLine(run.out), won) << run.out;
        // Counts lines that name the key, not mentions of it: a line adds 1 however often the key
        // occurs in it.
        int warnings = 0;
        for (const std::string& err : run.ErrLines())
            warnings += err.find("BestTime_1_1") != std::string::npos;
        EXPECT_EQ(warnings, 1) << run.err;
    }
}

TEST_F(VelbrookExecutableTest, ALockFileThatIsNotARegularFileIsOneLineAndNoWaitUntilItGoes) {
    const std::filesystem::path lock = Profile() / ".velbrook.lock";
    for (const testing_support::Damage& damage : testing_support::DamageOfAnyFile()) {
        SCOPED_TRACE(damage.name);
        std::filesystem::remove_all(Profile());
        std::filesystem::remove(Profile().string() + ".dat");
        damage.make(lock);
        const Outcome refused = Velbrook("--frames 1");
        EXPECT_EQ(refused.status, 2);
        const std::string line = "velbrook: can't use the data folder '" + Profile().string() +
                                 "': the lock file '" + lock.string() + "' is not a regular file";
        // Exactly one line on stderr and nothing on stdout: the launch gives up before it prints
        // anything about a session.
        EXPECT_EQ(refused.ErrLines(), std::vector<std::string>{line});
        EXPECT_EQ(refused.out, "");
        // Only the odd file stands in the way: gone, the next launch plays.
        std::filesystem::remove_all(lock);
        const Outcome next = Velbrook("--frames 1");
        EXPECT_EQ(next.status, 0) << next.err;
        // The launch made a lock file of its own, and the file stays behind after the exit.
        EXPECT_TRUE(std::filesystem::is_regular_file(lock));
    }
}

TEST_F(VelbrookExecutableTest, TheStartRemovesTheTemporariesEarlierLaunchesLeftBesideTheGamesFiles) {
    namespace fs = std::filesystem;
    // Saves killed before their rename: 20 temporaries of each file the game replaces.
    const fs::path cloud = Profile() / "cloud";
    const fs::path files[] = {Profile() / "qv.dat",          Profile() / "qv.dat.bak",
                              Profile().string() + ".dat",    cloud / "main_save.dat",
                              cloud / "main_save.json",       Profile() / "playerprefs.txt"};
    fs::create_directories(cloud);
    std::vector<fs::path> leftovers;
    for (const fs::path& file : files)
        for (int i = 0; i < 20; ++i) {
            // Builds names such as "qv.dat.tmp.4004.1" for i = 4: the file's own name, then
            // ".tmp." and two numbers. The first runs from 4000 to 4019, the second from 0 to 2.
            leftovers.push_back(file.string() + ".tmp." + std::to_string(4000 + i) + "." +
                                std::to_string(i % 3));
            std::ofstream(leftovers.back()) << "half a save";
        }
    ASSERT_EQ(leftovers.size(), 120u);
    // Beside the profile only the legacy copy is the game's; what else lies there stays.
    const fs::path others[] = {dataDir / "other.dat.tmp.4000.0", dataDir / "profile.dat.tmp.4000",
                               Profile() / "qv.dat.tmp.4000.0.txt"};
    for (const fs::path& other : others) std::ofstream(other) << "not a leftover";

    // With no frames to play, the removal can't depend on any play.
    const Outcome run = Velbrook("--frames 0");
    ASSERT_EQ(run.status, 0) << run.err;
    for (const fs::path& leftover : leftovers) EXPECT_FALSE(fs::exists(leftover)) << leftover;
    for (const fs::path& other : others) EXPECT_TRUE(fs::exists(other)) << other;
}

TEST_F(VelbrookExecutableTest, AnAnalyticsLogThatIsNotARegularFileIsOneErrorAndTheSessionStillWins) {
    const std::filesystem::path log = Profile() / "analytics_events.jsonl";
    for (const testing_support::Damage& damage : testing_support::DamageOfAnyFile()) {
        SCOPED_TRACE(damage.name);
        std::filesystem::remove_all(Profile());
        std::filesystem::remove(Profile().string() + ".dat");
        damage.make(log);
        const Outcome run = Velbrook("");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("Player record: 550 coins; finished levels: car 1"), std::string::npos)
            << run.out;
        std::vector<std::string> naming;
        for (const std::string& line : run.ErrLines())
            if (line.find(log.string()) != std::string::npos) naming.push_back(line);
        // A session sends at least two events, yet the log that can't be written may be reported
        // only once.
        EXPECT_EQ(naming.size(), 1u) << run.err;
        for (const std::string& line : naming)
            EXPECT_EQ(line.rfind("[Error] [AnalyticsSdk] cannot write " + log.string(), 0), 0u)
                << line;
    }
}

}  // namespace
