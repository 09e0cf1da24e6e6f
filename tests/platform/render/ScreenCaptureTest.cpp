/*
 * Puts each kind of damaged file at a screenshot's path, takes the capture and checks the outcome:
 * a PNG in place of whatever stood there, or a single logged error if it was a folder.
 */
#include "platform/render/ScreenCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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
        // Asked before the capture, which may replace the entry. symlink_status does not follow
        // links, so a link to a folder counts as a link.
        const bool folder = fs::is_directory(fs::symlink_status(shot));

        // A capture that waits on the pipe fails the test instead of holding the suite.
        bool captured = false;
        const bool waited = testing_support::WaitedOnFile(
            shot, [&] { captured = ScreenCapture::CaptureScreenshot(shot.string()); });
        EXPECT_FALSE(waited) << "the capture waited on the file";

        EXPECT_EQ(captured, !folder);
        EXPECT_EQ(Log::Count(LogLevel::Error, "Screenshot could not be written: " + shot.string()),
                  folder ? 1 : 0);
        if (!folder && !fs::is_regular_file(fs::symlink_status(shot))) {
            ADD_FAILURE() << "the shot did not replace what stood at its name";
        } else if (!folder) {
            std::ifstream in(shot, std::ios::binary);
            // A PNG starts with these eight bytes. If the file is shorter, the zeros left in the
            // buffer make the comparison fail.
            std::string head(8, '\0');
            in.read(head.data(), 8);
            EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
        }
    }
}

}  // namespace
