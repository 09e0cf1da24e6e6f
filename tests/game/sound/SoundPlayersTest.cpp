/*
 * Drives the sound-effect and music players frame by frame and checks them through their
 * AudioSource and the audio log. Effects use one source for loops and one-shots, so a one-shot
 * also changes the loop's state. The music player starts its tracks by itself, fading in and
 * pausing between them. Playback depends on simulated time, so the number and length of steps
 * decide what each check sees.
 */
#include <gtest/gtest.h>

#include "game/Scripts/Small/MusicPlayer.h"
#include "game/Scripts/Small/SFXPlayer.h"
#include "platform/audio/AudioLog.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::EngineFixture;

namespace velbrook {
namespace {

constexpr float kFrame = 0.05f;
constexpr float kExactFrame = 0.125f;  // exact in binary, so 3.0 s is reached exactly

class SFXPlayerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* go = GameObject::Create("SFX");
        source = go->AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
        sfx = go->AddComponent<SFXPlayer>();
        // Valid indexes are 0 to 4, and PlayClick plays clip 0. Each clip lasts 1 s, which is 20
        // steps of kFrame.
        for (int i = 0; i < 5; ++i) sfx->_audioClips.push_back(AudioClip::Create("clip" + std::to_string(i), 1.0f));
    }
    SFXPlayer* sfx = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(SFXPlayerTest, ClickIsSilentForTheFirstThreeSeconds) {
    Step(1, kExactFrame);
    float started = Time::time();  // the player's Start ran in this frame
    Step(23, kExactFrame);  // 2.875 s after the start
    EXPECT_FLOAT_EQ(Time::time() - started, 2.875f);
    sfx->PlayClick();
    EXPECT_EQ(AudioLog::Current().Count("clip0"), 0);
    // The 24th step after the start: 24 * 0.125 = 3.0, so the click is already allowed at exactly
    // three seconds, not only past it.
    Step(1, kExactFrame);  // 3.0 s
    sfx->PlayClick();
    ASSERT_EQ(AudioLog::Current().Count("clip0"), 1);
    EXPECT_FLOAT_EQ(AudioLog::Current().entries().back().volumeScale, 0.5f);
    EXPECT_TRUE(Log::Contains("Playing Click sound one shot"));
}

TEST_F(SFXPlayerTest, OneShotOverTheLoopEndsTheLoopAfterItsPass) {
    Step(1, kFrame);
    sfx->PlayLooped(4);
    Step(4, kFrame);
    sfx->PlayLooped(3);  // already playing: nothing
    EXPECT_EQ(source->clip()->name(), "clip4");
    sfx->PlayClip(1);
    // The one-shot only clears the loop flag; clip 4 keeps playing to the end of its current pass.
    EXPECT_FALSE(source->loop());
    sfx->StopLoop();  // looping is already off: nothing stops
    EXPECT_TRUE(source->isPlaying());
    // 20 * 0.05 = 1 s, a whole clip length, so it covers whatever part of the pass was left.
    Step(20, kFrame);  // the loop's current pass ends
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SFXPlayerTest, StopLoopStopsARunningLoop) {
    Step(1, kFrame);
    sfx->PlayLooped(4);
    // 5 s is five passes of the 1 s clip, so still playing means it really repeats.
    Step(100, kFrame);
    EXPECT_TRUE(source->isPlaying());
    sfx->StopLoop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SFXPlayerTest, InactiveObjectOrUnknownClipPlaysNothing) {
    Step(1, kFrame);
    sfx->PlayClip(9);
    sfx->PlayLooped(-1);
    EXPECT_TRUE(AudioLog::Current().entries().empty());
    sfx->gameObject()->SetActive(false);
    sfx->PlayClip(1);
    sfx->PlayLooped(2);
    // 4 s takes the click past its three-second window, so its silence below comes from the
    // inactive object alone.
    Step(80, kFrame);
    sfx->PlayClick();
    EXPECT_TRUE(AudioLog::Current().entries().empty());
    // The volume, unlike playback, is applied even while the object is inactive.
    sfx->SetVolume(0.4f);
    EXPECT_FLOAT_EQ(source->volume(), 0.4f);
}

TEST_F(SFXPlayerTest, AVolumeSetBeforeThePlayerStartedHolds) {
    // The HUD hides the player at level 0 before its start, then shows it and sets the volume
    // in one frame.
    sfx->gameObject()->SetActive(false);
    // Longer than the click's window, so the silent click below shows that time spent inactive
    // before the start does not count.
    Step(80, kFrame);  // 4 s
    sfx->gameObject()->SetActive(true);
    sfx->SetVolume(0.4f);
    EXPECT_FLOAT_EQ(source->volume(), 0.4f);
    // Played in that frame: the clip is heard, the click waits for its window after the start.
    sfx->PlayClip(1);
    sfx->PlayClick();
    EXPECT_EQ(AudioLog::Current().Count("clip1"), 1);
    EXPECT_EQ(AudioLog::Current().Count("clip0"), 0);
    // The player starts during this step, and its start must not overwrite the volume set before
    // it.
    Step(1, kFrame);
    EXPECT_FLOAT_EQ(source->volume(), 0.4f);
}

TEST_F(SFXPlayerTest, AnUnknownClipPlaysNothingButStillSwitchesLoopingOff) {
    Step(1, kFrame);
    sfx->PlayLooped(4);
    // Taken after the loop began, so the comparison below ignores the loop's own entry.
    const size_t played = AudioLog::Current().entries().size();
    sfx->PlayClip(9);
    EXPECT_FALSE(source->loop());
    EXPECT_EQ(AudioLog::Current().entries().size(), played);
}

class MusicPlayerTest : public EngineFixture {
protected:
    // Builds a player whose source already has its volume when the component is added. The tracks
    // are added before the first step, and a count of 0 leaves the list empty.
    MusicPlayer* Make(float volume, int tracks = 2) {
        GameObject* go = GameObject::Create("Music");
        source = go->AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetVolume(volume);
        auto* music = go->AddComponent<MusicPlayer>();
        for (int i = 0; i < tracks; ++i) music->_musicClips.push_back(AudioClip::Create("track", 4.0f));
        return music;
    }
    AudioSource* source = nullptr;
};

TEST_F(MusicPlayerTest, TrackFadesInToAQuarterWhateverTheLevel) {
    Make(0.5f);
    Step(1, kFrame);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->volume(), 0.05f);
    // 21 steps make 1.05 s, partway through the fade; the 30 below bring it to 2.55 s, when the
    // fade is over.
    Step(20, kFrame);
    EXPECT_GT(source->volume(), 0.1f);
    EXPECT_LT(source->volume(), 0.25f);
    Step(30, kFrame);
    EXPECT_FLOAT_EQ(source->volume(), 0.25f);
}

TEST_F(MusicPlayerTest, MusicSwitchedOffStaysSilent) {
    Make(0.0f);
    // 5 s covers a 4 s track and the half-second pause, so a second track must have begun.
    Step(100, kFrame);
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    EXPECT_GE(AudioLog::Current().Count("track"), 2) << "tracks still run, silently";
}

TEST_F(MusicPlayerTest, NextTrackStartsHalfASecondAfterTheLastEnds) {
    // With a single track in the list, the next one is the same clip again, so both starts count
    // under one name.
    Make(0.5f, 1);
    Step(1, kFrame);  // track 1 from t = 0.05
    ASSERT_EQ(AudioLog::Current().Count("track"), 1);
    Step(80, kFrame);  // ends at 4.05
    EXPECT_EQ(AudioLog::Current().Count("track"), 1);
    Step(9, kFrame);  // 4.5: not yet
    EXPECT_EQ(AudioLog::Current().Count("track"), 1);
    // The second start is due at 0.05 + 4.0 + 0.5 = 4.55 s; 92 steps reach 4.6 s, one frame beyond
    // it.
    Step(2, kFrame);
    EXPECT_EQ(AudioLog::Current().Count("track"), 2);
    double gap = AudioLog::Current().entries()[1].time - AudioLog::Current().entries()[0].time;
    // The tolerance is just over one 0.05 s frame, since a track can only start on a frame.
    EXPECT_NEAR(gap, 4.5, 0.06);
}

TEST_F(MusicPlayerTest, NoTracksIsSilence) {
    Make(0.5f, 0);
    Step(100, kFrame);
    EXPECT_TRUE(AudioLog::Current().entries().empty());
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
}  // namespace velbrook
