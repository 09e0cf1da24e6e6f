/*
 * Checks how a replay's JSON turns into timed input and which files are refused. Replay::Parse
 * takes the text itself and Replay::Load goes through a file; on failure both return an empty
 * result and put the reason into the given string. A ReplayPlayer made from the result is moved on
 * by calling ApplyUntil with rising times. Its effects are then read from named buttons and
 * sliders and from the shared PlayerDrivingInput::Current().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Replay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/PlayerDrivingInput.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::EngineFixture;

namespace velbrook::app {
namespace {

class ReplayTest : public EngineFixture {};

TEST_F(ReplayTest, EventsApplyInTimeOrderAsTheirTimesCome) {
    // Events find their targets by object name, so the button and slider are created under the
    // names used in the JSON.
    auto* button = GameObject::Create("Start")->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    auto* slider = GameObject::Create("Gas")->AddComponent<Slider>();

    // Listed out of order on purpose: the press at 0.5 stands after the throttle at 1.0 but has to
    // be applied first.
    auto replay = Replay::Parse(R"({"description": "test", "events": [
        {"at": 1.0, "throttle": 0.6},
        {"at": 0.5, "press": "Start"},
        {"at": 1.0, "steering": -2},
        {"at": 2.0, "slider": "Gas", "value": 0.7},
        {"at": 3.0, "release": "Gas"}]})",
                                nullptr);
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->description, "test");
    ReplayPlayer player(*replay);
    auto& drive = PlayerDrivingInput::Current();

    player.ApplyUntil(0.4);
    EXPECT_EQ(clicks, 0);
    // The limit is inclusive: this call applies the press at 0.5 and both events at exactly 1.0.
    player.ApplyUntil(1.0);
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(drive.throttle, 0.6f);
    EXPECT_FLOAT_EQ(drive.steering, -1.0f) << "clamped";
    // The slider event at 2.0 sets the value and also holds the pointer down until the release at
    // 3.0, which is still to come, so the player isn't finished.
    player.ApplyUntil(2.5);
    EXPECT_TRUE(slider->isPointerDown());
    EXPECT_FLOAT_EQ(slider->value(), 0.7f);
    EXPECT_FALSE(player.finished());
    player.ApplyUntil(3.0);
    EXPECT_FALSE(slider->isPointerDown());
    EXPECT_TRUE(player.finished());
}

TEST_F(ReplayTest, AMissingTargetIsAWarningNotAnEnd) {
    auto replay = Replay::Parse(R"({"events": [{"at": 0, "press": "Nowhere"}, {"at": 0, "brake": 1}]})", nullptr);
    ASSERT_TRUE(replay);
    ReplayPlayer player(*replay);
    // Both events are due at 0 and the one without a target comes first, so the brake shows that
    // the player carried on past it.
    player.ApplyUntil(0);
    EXPECT_EQ(WarningCount(), 1);
    EXPECT_FLOAT_EQ(PlayerDrivingInput::Current().brake, 1.0f);
}

TEST(ReplayParseTest, BadFilesAreRefusedWithAReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    for (Case c : {Case{"[1,2]", "not a JSON object"}, Case{"{", "not a JSON object"},
                   Case{R"({"events": 3})", "no \"events\" list"},
                   Case{R"({"events": [{"press": "A"}]})", "event 0: \"at\" must be"},
                   Case{R"({"events": [{"at": -1, "press": "A"}]})", "event 0: \"at\" must be"},
                   Case{R"({"events": [{"at": 0}]})", "needs exactly one"},
                   Case{R"({"events": [{"at": 0, "press": "A", "throttle": 1}]})", "needs exactly one"},
                   Case{R"({"events": [{"at": 0, "slider": "A"}]})", "needs a \"value\""},
                   Case{R"({"events": [{"at": 0, "press": 5}]})", "must name an object"},
                   Case{R"({"events": [{"at": 0, "brake": "x"}]})", "must be a number"}}) {
        // New for each case, so a reason left by the one before can't match.
        std::string error;
        EXPECT_FALSE(Replay::Parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
    std::string error;
    EXPECT_FALSE(Replay::Load("/nonexistent/replay.json", &error));
    EXPECT_NE(error.find("can't open"), std::string::npos);
}

TEST_F(ReplayTest, AFileUpToTheSizeLimitIsReadAndOnePastItIsRefused) {
    const std::string json = R"({"events": [{"at": 0, "brake": 1}]})";
    const std::filesystem::path file = dataDir / "padded.json";
    // The last size that is accepted and the first that is refused.
    for (size_t size : {Replay::MAX_FILE_BYTES, Replay::MAX_FILE_BYTES + 1}) {
        SCOPED_TRACE(size);
        // Trailing spaces are valid JSON whitespace, so the two files differ only in size. The
        // temporary stream closes at the end of this statement, which puts all bytes on disk
        // before the size is checked.
        std::ofstream(file, std::ios::binary) << json << std::string(size - json.size(), ' ');
        ASSERT_EQ(std::filesystem::file_size(file), size);
        std::string error;
        auto replay = Replay::Load(file.string(), &error);
        if (size == Replay::MAX_FILE_BYTES) {
            ASSERT_TRUE(replay) << error;
            EXPECT_EQ(replay->events.size(), 1u);
        } else {
            EXPECT_FALSE(replay);
            EXPECT_EQ(error, file.string() + ": larger than 4 MiB, the most a replay file may hold");
        }
    }
}

TEST_F(ReplayTest, AReplayThatIsNotARegularFileIsRefusedUnread) {
    const std::filesystem::path endless = dataDir / "endless.json";
    // /dev/zero never reaches an end, so reading until end of file would not return. The link has
    // an ordinary name, and only the kind of its target gives it away.
    std::filesystem::create_symlink("/dev/zero", endless);
    std::string error;
    EXPECT_FALSE(Replay::Load(endless.string(), &error));
    EXPECT_EQ(error, endless.string() + ": not a regular file");
    // Removes the link itself, not what it points to.
    std::filesystem::remove(endless);
}

}  // namespace
}  // namespace velbrook::app
