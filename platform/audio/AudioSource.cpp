/*
 * Simulates playback by arithmetic rather than by a per-frame update. Calls that read or change
 * the voices first run Sync, which moves the main voice and the one-shots on by the game time
 * since the previous Sync. The voice state is therefore mutable and settled lazily, even from
 * const getters. Play and PlayOneShot also record each accepted start in the AudioLog.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

namespace {
// Game time is a sum of frame steps; absorb its rounding when a pass ends on a frame boundary.
constexpr double kEndSlack = 1e-6;
}  // namespace

void AudioSource::Sync() const {
    double now = Time::timeAsDouble();
    // Inside a fixed step game time reads the fixed clock, which trails the frame clock.
    double elapsed = std::max(0.0, now - syncedAt_);
    // Never moves back: if the last Sync was at 1.00 and a fixed step reads 0.98, keeping 1.00
    // stops that 0.02 s from being counted twice.
    syncedAt_ = std::max(now, syncedAt_);
    if (elapsed <= 0) return;

    if (mainPlaying_) {
        double length = clip_ ? clip_->length() : 0.0;
        mainPosition_ += elapsed;
        if (mainPosition_ + kEndSlack >= length) {
            if (loop_ && length > 0) {
                // The gap may span several passes: with length 2 and position 5, fmod leaves 1.
                mainPosition_ = std::fmod(mainPosition_, length);
                // A remainder within the slack of the length is a pass that ended by rounding, so
                // it becomes the start of the next one.
                if (length - mainPosition_ <= kEndSlack) mainPosition_ = 0;
            } else {
                mainPlaying_ = false;
                mainPosition_ = 0;
            }
        }
    }
    for (double& left : oneShots_) left -= elapsed;
    std::erase_if(oneShots_, [](double left) { return left <= kEndSlack; });
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    Sync();
    clip_ = std::move(clip);
    mainPlaying_ = false;
    mainPosition_ = 0;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

void AudioSource::SetLoop(bool loop) {
    // Settle the time played under the old flag first.
    Sync();
    loop_ = loop;
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning(std::string(what) + ": can not play a disabled audio source (" + name() + ")");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    // Settles the one-shots and syncedAt_ first, so time from before this start is not charged to
    // the new pass.
    Sync();
    if (!clip_) return;
    // A clip of length 0 is logged as started but does not count as playing.
    mainPlaying_ = clip_->length() > 0;
    mainPosition_ = 0;
    AudioLog::Current().Add({name(), clip_->name(), volume_, 1.0f, false, loop_, Time::timeAsDouble()});
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    if (!clip) {
        Log::Warning("PlayOneShot was called with no audio clip (" + name() + ")");
        return;
    }
    Sync();
    if (clip->length() > 0) oneShots_.push_back(clip->length());
    AudioLog::Current().Add(
        {name(), clip->name(), volume_, volumeScale, true, loop_, Time::timeAsDouble()});
}

void AudioSource::Stop() {
    Sync();
    mainPlaying_ = false;
    mainPosition_ = 0;
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    Sync();
    return mainPlaying_ || !oneShots_.empty();
}

float AudioSource::time() const {
    Sync();
    return mainPlaying_ ? static_cast<float>(mainPosition_) : 0.0f;
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
