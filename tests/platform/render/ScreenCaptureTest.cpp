#include "platform/render/ScreenCapture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/DamagedFiles.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using ScreenCaptureTest = testing_support::EngineFixture;

TEST_F(ScreenCaptureTest, APipeOrALinkAtTheNameIsReplacedByTheShotAndAFolderIsOneError) {
    for (const testing_support::Damage& damage : testing_support::DamageOfAnyFile()) {
        SCOPED_TRACE(damage.name);
        Log::ClearCapture();
        const fs::path shot = dataDir / "shots" / "Layout.png";
        fs::remove_all(shot.parent_path());
        damage.make(shot);
        const bool folder = fs::is_directory(fs::symlink_status(shot));

        // Captured on a thread with a deadline, so a capture that waits on the pipe fails the
        // test instead of holding the suite; a reader opened then lets it go.
        std::atomic<bool> done{false};
        bool captured = false;
        std::thread capture([&] {
            captured = ScreenCapture::CaptureScreenshot(shot.string());
            done = true;
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const bool waited = !done;
        const int release = waited ? ::open(shot.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        capture.join();
        if (release >= 0) ::close(release);
        EXPECT_FALSE(waited) << "the capture waited on the file";

        EXPECT_EQ(captured, !folder);
        EXPECT_EQ(Log::Count(LogLevel::Error, "Screenshot could not be written: " + shot.string()),
                  folder ? 1 : 0);
        if (!folder && !fs::is_regular_file(fs::symlink_status(shot))) {
            ADD_FAILURE() << "the shot did not replace what stood at its name";
        } else if (!folder) {
            std::ifstream in(shot, std::ios::binary);
            std::string head(8, '\0');
            in.read(head.data(), 8);
            EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
        }
    }
}

}  // namespace
