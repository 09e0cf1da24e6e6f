// Two `velbrook` processes on one data folder, as when a launcher starts the game twice or a
// second launch comes while the first is still running: the first holds the folder for its
// whole run, the second is refused before it reads or writes anything there, and the first's
// win stays whole in every copy.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/EngineFixture.h"
#include "tests/support/FolderEntries.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kWin = "Player record: 550 coins; finished levels: car 1,";

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Session {
    int status = -1;
    std::string out;
    std::string err;
};

/// A running `velbrook`; killed and reaped if the test ends before it does. A held launch
/// writes its stderr into a pipe the test has filled, so it stops at its first line there, as
/// a slow machine would hold it: a refused launch before it exits, a playing one at its first
/// warning, right after its load, with the folder taken. It goes on once Finish() drains it.
class Launch {
public:
    enum Hold { Free, Held };
    Launch(const fs::path& profile, fs::path logs, Hold hold = Free,
           const std::vector<std::string>& args = {})
        : logs_(std::move(logs)) {
        std::vector<std::string> words{VELBROOK_EXECUTABLE, "--data-dir", profile.string()};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        int pipe[2] = {-1, -1};
        if (hold == Held) {
            if (::pipe2(pipe, O_CLOEXEC) != 0) return;
            const int capacity = ::fcntl(pipe[1], F_GETPIPE_SZ);
            const std::string filler(static_cast<std::size_t>(capacity), '.');
            if (capacity <= 0 || ::write(pipe[1], filler.data(), filler.size()) != capacity) return;
            filler_ = filler.size();
        }
        posix_spawn_file_actions_t io;
        posix_spawn_file_actions_init(&io);
        posix_spawn_file_actions_addopen(&io, 0, "/dev/null", O_RDONLY, 0);
        const std::string out = logs_.string() + ".out", err = logs_.string() + ".err";
        posix_spawn_file_actions_addopen(&io, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (hold == Held)
            posix_spawn_file_actions_adddup2(&io, pipe[1], 2);
        else
            posix_spawn_file_actions_addopen(&io, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0644);
        if (posix_spawn(&pid_, argv[0], &io, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&io);
        if (hold == Held) {
            ::close(pipe[1]);
            err_ = pipe[0];
        }
    }
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;
    ~Launch() {
        if (err_ >= 0) ::close(err_);
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }

    pid_t pid() const { return pid_; }

    /// Lets it go on and waits for its end.
    Session Finish() {
        std::string err;
        if (err_ >= 0) {
            char buffer[4096];
            for (ssize_t n; (n = ::read(err_, buffer, sizeof buffer)) != 0;)
                if (n > 0)
                    err.append(buffer, static_cast<std::size_t>(n));
                else if (errno != EINTR)
                    break;
            ::close(err_);
            err_ = -1;
            err.erase(0, filler_);
        }
        int raw = -1;
        if (pid_ > 0) {
            while (::waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
            }
            pid_ = -1;
        }
        if (filler_ == 0) err = Read(logs_.string() + ".err");
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Read(logs_.string() + ".out"), err};
    }

private:
    fs::path logs_;
    pid_t pid_ = -1;
    int err_ = -1;            // the read end of a held launch's stderr
    std::size_t filler_ = 0;  // what the test wrote into it first
};

/// The pid among `launches` that holds the flock on `lockFile`, as the kernel lists it; -1 if
/// none does within a minute. Reads /proc/locks, so looking takes no lock that a launch could
/// meet.
pid_t LockHolder(const fs::path& lockFile, std::initializer_list<const Launch*> launches) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
        struct stat st {};
        if (::stat(lockFile.c_str(), &st) == 0) {
            std::ifstream locks("/proc/locks");
            // "1: FLOCK  ADVISORY  WRITE 14391 fe:00:10954574 0 EOF"
            for (std::string line; std::getline(locks, line);) {
                std::istringstream fields(line);
                std::string id, kind, mode, access, device;
                pid_t pid = 0;
                fields >> id >> kind >> mode >> access >> pid >> device;
                const std::size_t colon = device.rfind(':');
                if (kind != "FLOCK" || colon == std::string::npos) continue;
                if (device.substr(colon + 1) != std::to_string(st.st_ino)) continue;
                for (const Launch* launch : launches)
                    if (launch->pid() == pid) return pid;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
}

/// Waits, up to a minute, until `launch` is held at its first line: its main thread blocked in a
/// write to its stderr. Then it does nothing until drained.
bool WaitUntilHeld(const Launch& launch) {
    const std::string writingStderr = std::to_string(SYS_write) + " 0x2 ";
    const fs::path syscall = "/proc/" + std::to_string(launch.pid()) + "/syscall";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Read(syscall).rfind(writingStderr, 0) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

/// Every file below `folder` with its contents, links as their targets.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> all;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_symlink())
            all[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            all[name] = Read(entry.path());
        else
            all[name] = "(folder)";
    }
    return all;
}

/// The names whose contents differ between two listings, added and removed ones included.
std::vector<std::string> Changed(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
    std::vector<std::string> names;
    for (const auto& [name, text] : after)
        if (const auto it = before.find(name); it == before.end() || it->second != text)
            names.push_back(name);
    for (const auto& [name, text] : before)
        if (!after.contains(name)) names.push_back(name + " (removed)");
    return names;
}

class TwoProcessesTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        fs::create_directories(dataDir / "logs");
    }
    /// The profile sits in a folder of its own, which also takes its legacy copy.
    fs::path Home() const { return dataDir / "home"; }
    fs::path Profile() const { return Home() / "profile"; }
    fs::path LockFile() const { return Profile() / ".velbrook.lock"; }
    fs::path Logs(const std::string& name) const { return dataDir / "logs" / name; }
    std::string InUseLine() const {
        return "velbrook: the data folder '" + Profile().string() +
               "' is in use by another launch\n";
    }

    Session Run(const fs::path& profile, const std::string& name,
                const std::vector<std::string>& args) {
        return Launch(profile, Logs(name), Launch::Free, args).Finish();
    }

    /// A later launch on the profile finds the one win.
    void ExpectTheWinKept() {
        const Session check = Run(Profile(), "check", {"--frames", "0"});
        EXPECT_EQ(check.status, 0) << check.err;
        EXPECT_NE(check.out.find(kWin), std::string::npos) << check.out;
    }

    /// Whether a fresh start whose only save is a copy of `file` loads it as a valid save.
    void ExpectLoadsValid(const fs::path& file) {
        SCOPED_TRACE(file.string());
        const fs::path profile = dataDir / "copy" / "profile";
        fs::remove_all(profile.parent_path());
        fs::create_directories(profile);
        ASSERT_TRUE(fs::copy_file(file, profile / "qv.dat"));
        const Session check = Run(profile, "copy", {"--frames", "0"});
        EXPECT_EQ(check.status, 0) << check.err;
        EXPECT_NE(check.out.find("Loaded Velbrook save status: Valid | Signed save valid."),
                  std::string::npos)
            << check.out << check.err;
        EXPECT_NE(check.out.find(kWin), std::string::npos) << check.out;
    }
};

TEST_F(TwoProcessesTest, OfTwoLaunchesStartedTogetherOnePlaysAndSavesAndTheOtherIsRefused) {
    // Both are held at their first line: whichever takes the folder stops there holding it,
    // so the other surely meets it taken.
    Launch a(Profile(), Logs("a"), Launch::Held), b(Profile(), Logs("b"), Launch::Held);
    const pid_t holder = LockHolder(LockFile(), {&a, &b});
    ASSERT_GT(holder, 0) << "neither launch took the folder";
    Launch& first = holder == a.pid() ? a : b;
    Launch& second = holder == a.pid() ? b : a;

    const Session refused = second.Finish();
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, InUseLine());
    EXPECT_EQ(refused.out, "") << "it booted nothing";

    const Session played = first.Finish();
    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_NE(played.out.find(kWin), std::string::npos) << played.out;
    for (const fs::path& save :
         {Profile() / "qv.dat", Profile() / "qv.dat.bak", fs::path(Profile().string() + ".dat")})
        ExpectLoadsValid(save);
    for (const fs::path& folder : {Profile(), Home(), Profile() / "cloud"})
        for (const std::string& name : testing_support::EntryNames(folder))
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << "left behind: " << name;
    ExpectTheWinKept();
}

TEST_F(TwoProcessesTest, ALaunchWhileAnotherHoldsTheFolderWritesNothingThereAndTheFirstsWinIsKept) {
    Launch first(Profile(), Logs("first"), Launch::Held);
    ASSERT_EQ(LockHolder(LockFile(), {&first}), first.pid());
    ASSERT_TRUE(WaitUntilHeld(first));
    const std::map<std::string, std::string> before = Contents(Home());

    const Session second = Run(Profile(), "second", {});
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.err, InUseLine());
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(Changed(before, Contents(Home())), std::vector<std::string>{})
        << "the refused launch changed the folder";

    const Session played = first.Finish();
    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_NE(played.out.find(kWin), std::string::npos) << played.out;
    ExpectLoadsValid(Profile() / "cloud" / "main_save.dat");
    ExpectTheWinKept();

    // Once the first launch has ended the folder is free again.
    const Session next = Run(Profile(), "next", {"--frames", "1"});
    EXPECT_EQ(next.status, 0) << next.err;
}

}  // namespace
