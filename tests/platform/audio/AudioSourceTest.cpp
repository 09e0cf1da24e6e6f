/*
 * Checks how long an audio source plays, measured in game time, and what the audio log records. A
 * source has one main voice, started by Play, and any number of one-shots layered beside it.
 * isPlaying covers all of them, while time follows the main voice alone, and the tests use that
 * difference to tell which voice is still running. The fixture makes sources that stay silent
 * until told to play and moves the clock in quarter-second frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSource.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::EngineFixture;

namespace {

class AudioSourceTest : public EngineFixture {
protected:
    AudioSource* MakeSource(const std::string& name, std::shared_ptr<AudioClip> clip = nullptr) {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        // A new source plays on awake by default. Turning that off leaves Play and PlayOneShot as
        // the only starts, so the log holds just what the test asked for.
        s->SetPlayOnAwake(false);
        s->SetClip(std::move(clip));
        return s;
    }
    // Quarter-second frames add up exactly, so ends fall on known frames.
    void Seconds(float s) { Step(static_cast<int>(s * 4 + 0.5f), 0.25f); }

    // Clip lengths are whole numbers of quarter-second frames: four for jingle and coins, one for
    // click.
    std::shared_ptr<AudioClip> jingle = AudioClip::Create("Jingle", 1.0f);
    std::shared_ptr<AudioClip> coins = AudioClip::Create("CoinLoop", 1.0f);
    std::shared_ptr<AudioClip> click = AudioClip::Create("Click", 0.25f);
};

TEST_F(AudioSourceTest, PlayLastsTheClipsLengthOfGameTimeAndIsRecorded) {
    AudioSource* s = MakeSource("SFX", jingle);
    s->SetVolume(0.8f);
    // Two seconds pass before Play, so the logged time of 2.0 is the moment of the start and not
    // just a zero default.
    Seconds(2);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Seconds(0.75f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.75f);
    // The fourth frame brings the voice to 1.0, the full length of the clip, and it ends on that
    // frame.
    Seconds(0.25f);
    EXPECT_FALSE(s->isPlaying());

    ASSERT_EQ(AudioLog::Current().entries().size(), 1u);
    const AudioLog::Entry& e = AudioLog::Current().entries()[0];
    EXPECT_EQ(e.source, "SFX");
    EXPECT_EQ(e.clip, "Jingle");
    EXPECT_FLOAT_EQ(e.volume, 0.8f);
    EXPECT_FLOAT_EQ(e.volumeScale, 1.0f);
    EXPECT_FALSE(e.oneShot);
    EXPECT_FALSE(e.loop);
    EXPECT_DOUBLE_EQ(e.time, 2.0);
}

TEST_F(AudioSourceTest, ALoopingClipNeverEndsAndTurningLoopOffFinishesTheCurrentPass) {
    AudioSource* s = MakeSource("Loop", coins);
    s->SetLoop(true);
    s->Play();
    // Ten full passes of the one-second clip and half of the next, so the position wraps to 0.5.
    Seconds(10.5f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
    EXPECT_TRUE(AudioLog::Current().entries().back().loop);

    // Loop goes off at position 0.5. The voice still plays at 0.75 and ends at 1.0.
    s->SetLoop(false);
    Seconds(0.25f);
    EXPECT_TRUE(s->isPlaying());
    Seconds(0.25f);
    EXPECT_FALSE(s->isPlaying()) << "ends at the end of the pass it was in";
    // Repeated passes belong to one Play and add no entries of their own.
    EXPECT_EQ(AudioLog::Current().Count("CoinLoop"), 1);
}

TEST_F(AudioSourceTest, AOneShotOverALoopLayersOnItAndEndsWithItsOwnClip) {
    // The sound-effect player: a click over the coin loop, which it also turns non-looping.
    AudioSource* s = MakeSource("SFX", coins);
    s->SetLoop(true);
    s->Play();
    // Leaves the loop at 0.5 of its third pass, so it has half a second left while the click lasts
    // only a quarter.
    Seconds(2.5f);
    s->SetLoop(false);
    s->PlayOneShot(click, 0.5f);
    const AudioLog::Entry& e = AudioLog::Current().entries().back();
    EXPECT_EQ(e.clip, "Click");
    EXPECT_TRUE(e.oneShot);
    EXPECT_FLOAT_EQ(e.volumeScale, 0.5f);
    EXPECT_DOUBLE_EQ(e.time, 2.5);

    Seconds(0.25f);  // click over, loop still in its pass
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.75f);
    Seconds(0.25f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, AOneShotAloneKeepsTheSourcePlayingUntilItEnds) {
    AudioSource* s = MakeSource("SFX");
    // Both one-shots start together. The click ends after 0.25 s, and the source counts as playing
    // until the jingle ends at 1.0 s.
    s->PlayOneShot(jingle);
    s->PlayOneShot(click);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f) << "no main voice";
    Seconds(0.5f);
    EXPECT_TRUE(s->isPlaying());
    Seconds(0.5f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioLog::Current().entries().size(), 2u);
}

TEST_F(AudioSourceTest, PlaybackWaitsWhileTheTimeScaleIsZero) {
    AudioSource* s = MakeSource("Music", jingle);
    s->Play();
    s->PlayOneShot(click);
    Seconds(0.5f);
    // Frames go on during the pause, but game time does not, so the jingle stays at 0.5 and needs
    // its remaining half second afterwards.
    Time::SetTimeScale(0);
    Seconds(5);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
    Time::SetTimeScale(1);
    Seconds(0.25f);
    EXPECT_TRUE(s->isPlaying());
    Seconds(0.25f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, StopDisableAndDeactivateSilenceEveryVoice) {
    struct Case {
        const char* what;
        void (*silence)(AudioSource&);
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointers in the
    // table.
    const Case cases[] = {
        {"Stop", [](AudioSource& s) { s.Stop(); }},
        {"disable", [](AudioSource& s) { s.SetEnabled(false); }},
        {"deactivate", [](AudioSource& s) { s.gameObject()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        AudioSource* s = MakeSource(c.what, coins);
        s->SetLoop(true);
        s->Play();
        // A one-shot runs beside the loop, so silencing only the main voice would still fail the
        // check.
        s->PlayOneShot(jingle);
        c.silence(*s);
        EXPECT_FALSE(s->isPlaying()) << c.what;
    }
}

TEST_F(AudioSourceTest, ADisabledSourceOrAMissingClipPlaysNothing) {
    AudioSource* s = MakeSource("Off", jingle);
    s->SetEnabled(false);
    s->Play();
    s->PlayOneShot(click);
    EXPECT_FALSE(s->isPlaying());
    // One warning for Play and one for PlayOneShot.
    EXPECT_EQ(WarningCount(), 2);

    AudioSource* empty = MakeSource("Empty");
    empty->Play();
    empty->PlayOneShot(nullptr);
    EXPECT_FALSE(empty->isPlaying());
    // The count is cumulative: the two calls on the empty source add one warning between them.
    EXPECT_EQ(WarningCount(), 3);
    EXPECT_TRUE(AudioLog::Current().entries().empty());
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheMainVoiceButTheSameClipKeepsIt) {
    // The beep controller sets its clip at every check and plays when nothing plays.
    auto fast = AudioClip::Create("Beep3", 1.0f);
    AudioSource* s = MakeSource("Beeps", coins);
    s->SetLoop(true);
    s->Play();
    Seconds(0.5f);
    // Setting the clip that is already playing must not restart it, or a caller that sets it at
    // every check would cut its own sound short.
    s->SetClip(coins);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.5f);

    s->PlayOneShot(click);
    // The position drops to 0 because the main voice is gone; the click still has its quarter
    // second to play. The new clip starts only with the next Play.
    s->SetClip(fast);
    EXPECT_EQ(s->time(), 0.0f);
    Seconds(0.25f);
    EXPECT_FALSE(s->isPlaying()) << "the one-shot went on to its end; the old clip did not";
    s->Play();
    EXPECT_EQ(AudioLog::Current().entries().back().clip, "Beep3");
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipWheneverTheSourceBecomesActive) {
    auto* go = GameObject::Create("Music");
    // The object is inactive before the source is added, so nothing can start before the clip is
    // set.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->SetClip(jingle);
    EXPECT_TRUE(s->playOnAwake());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    go->SetActive(false);
    go->SetActive(true);
    // One entry for each of the two activations.
    EXPECT_EQ(AudioLog::Current().Count("Jingle"), 2);

    s->SetPlayOnAwake(false);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, VolumeIsClampedToTheUnitRange) {
    AudioSource* s = MakeSource("S");
    // NaN fails every comparison, so a simple range check would let it through; it has to come out
    // as 0.
    const std::pair<float, float> cases[] = {
        {0.25f, 0.25f}, {-1.0f, 0.0f}, {2.0f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (auto [in, out] : cases) {
        s->SetVolume(in);
        EXPECT_EQ(s->volume(), out) << in;
    }
}

TEST_F(AudioSourceTest, ZeroLengthClipsEndAtOnceEvenWhenLooping) {
    // A negative length is raised to 0.
    auto silent = AudioClip::Create("Silent", -3.0f);
    EXPECT_EQ(silent->length(), 0.0f);
    AudioSource* s = MakeSource("S", silent);
    // With no length there is no pass to complete, so looping must not keep the voice alive.
    s->SetLoop(true);
    s->Play();
    s->PlayOneShot(silent);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioLog::Current().Count("Silent"), 2) << "still recorded as played";
}

}  // namespace
