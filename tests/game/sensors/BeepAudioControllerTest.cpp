#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/sensors/SensorScene.h"
#include "tests/support/EngineFixture.h"

namespace sensor_test {
namespace {

using testing_support::EngineFixture;

class BeepAudioControllerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        car = MakeCar();
        s = MakeSensorSet(car->transform());
    }

    /// A small post in the middle of a rear band (1 nearest .. 3 farthest).
    GameObject* PostInGroup(int group) {
        const float z = -0.5f - static_cast<float>(group);
        return MakeObstacle("Post" + std::to_string(group), {0.3f * group - 0.6f, 0, z},
                            {0.2f, 0.2f, 0.2f});
    }

    /// The clip playing on the rear source, or "" when it is silent.
    std::string RearPlaying() const {
        return s.rearSource->isPlaying() && s.rearSource->clip() ? s.rearSource->clip()->name()
                                                                  : std::string();
    }

    VehicleController* car = nullptr;
    SensorSet s;
};

struct PrecedenceCase {
    std::vector<int> occupied;
    const char* clip;
};
class BeepPrecedenceTest : public BeepAudioControllerTest,
                           public ::testing::WithParamInterface<PrecedenceCase> {};

TEST_P(BeepPrecedenceTest, NearestOccupiedGroupPicksTheClip) {
    for (int group : GetParam().occupied) PostInGroup(group);
    StepSeconds(0.6f);  // the first check after the zones saw the posts
    EXPECT_EQ(RearPlaying(), GetParam().clip);
    EXPECT_FALSE(s.frontSource->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Groups, BeepPrecedenceTest,
                         ::testing::Values(PrecedenceCase{{1, 3}, "beep_3"},
                                           PrecedenceCase{{2, 3}, "beep_2"},
                                           PrecedenceCase{{3}, "beep_1"},
                                           PrecedenceCase{{1, 2, 3}, "beep_3"},
                                           PrecedenceCase{{}, ""}));

TEST_F(BeepAudioControllerTest, ChangesTakeEffectAtTheNextCheck) {
    GameObject* far = PostInGroup(3);
    StepSeconds(0.6f);
    ASSERT_EQ(RearPlaying(), "beep_1");

    // Coming closer: the clip changes at the next check, not before.
    GameObject* nearPost = PostInGroup(1);
    Step(4);
    ASSERT_TRUE(s.rear1->_colliding);
    int frames = 0;
    while (RearPlaying() == "beep_1" && frames < 60) {
        Step();
        ++frames;
    }
    EXPECT_EQ(RearPlaying(), "beep_3");
    EXPECT_LE(frames, 31);

    // Everything gone: silence at the next check, at most half a second later.
    Destroy(far);
    Destroy(nearPost);
    Step(3);
    ASSERT_FALSE(s.rear1->_colliding);
    ASSERT_FALSE(s.rear3->_colliding);
    EXPECT_TRUE(StepUntil([&] { return RearPlaying().empty(); }, 31));
}

TEST_F(BeepAudioControllerTest, SwitchingTheRearZonesOffSilencesTheRearBeep) {
    PostInGroup(2);
    StepSeconds(0.6f);
    ASSERT_EQ(RearPlaying(), "beep_2");
    s.set->DisableRearSensor();  // gear D
    StepSeconds(0.6f);
    EXPECT_EQ(RearPlaying(), "");
}

TEST_F(BeepAudioControllerTest, FrontAndRearSourcesBeepApart) {
    MakeObstacle("Front", {0, 0, 1.5f}, {0.2f, 0.2f, 0.2f});
    StepSeconds(0.6f);
    ASSERT_TRUE(s.frontSource->isPlaying());
    EXPECT_EQ(s.frontSource->clip()->name(), "beep_3");
    EXPECT_EQ(RearPlaying(), "");
}

}  // namespace
}  // namespace sensor_test
