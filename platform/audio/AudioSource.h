#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace engine {

/// Plays clips on game (scaled) time; nothing is heard, what plays is kept in the AudioLog.
///
/// The source has one main voice (Play, with its clip and loop flag) and any number of
/// one-shots layered over it. The main voice ends after the clip's length unless looping; the
/// loop flag is read live, so turning it off lets the current pass finish and then stops.
/// A one-shot ends after its own clip's length and never loops. Everything waits while the
/// time scale is 0, and stops when the source is disabled or its object deactivated.
class AudioSource : public Behaviour {
public:
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    /// A different clip stops the main voice (one-shots go on); the same clip changes nothing.
    void SetClip(std::shared_ptr<AudioClip> clip);

    float volume() const { return volume_; }
    /// Clamped to 0..1.
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    /// Play the clip each time the source becomes active and enabled.
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    /// Starts the clip from its beginning on the main voice (restarting it if it was playing).
    void Play();
    /// Plays `clip` once over whatever is playing, at volume × `volumeScale`.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    /// Stops the main voice and every one-shot.
    void Stop();

    /// The main voice or a one-shot is sounding.
    bool isPlaying() const;
    /// Seconds into the current pass of the main voice (0 when it is not playing).
    float time() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool CanPlay(const char* what) const;
    /// Brings the voices up to the current game time.
    void Sync() const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;

    mutable bool mainPlaying_ = false;
    mutable double mainPosition_ = 0;       // seconds into the current pass
    mutable std::vector<double> oneShots_;  // seconds left of each one-shot
    mutable double syncedAt_ = 0;           // game time of the last Sync
};

}  // namespace engine
