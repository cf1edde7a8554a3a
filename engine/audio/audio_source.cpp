/*
 * Keeps the play state of one emitter: where its clip and one-shots stand, and how loud they are
 * at the listener. Starting, resuming or copying a play enters the source in the audio system's
 * list, and the system then calls Advance on it each update. Stopping only changes the state here;
 * the system drops a quiet source at its next update. Each start or seek takes a new play number,
 * which is how a backend tells a fresh play from one it already sounds.
 */
#include "engine/audio/audio_source.hpp"

#include <cmath>

#include "engine/audio/audio_system.hpp"

namespace velora {

AudioSource::AudioSource(const AudioSource& other) { *this = other; }

AudioSource& AudioSource::operator=(const AudioSource& other) {
  if (this == &other) return *this;
  // The slot is this object's own place in the system's list. With the other's slot, two sources
  // would claim one entry.
  const int slot = trackSlot_;
  clip_ = other.clip_;
  group_ = other.group_;
  volume_ = other.volume_;
  pitch_ = other.pitch_;
  loop_ = other.loop_;
  spatialBlend_ = other.spatialBlend_;
  minDistance_ = other.minDistance_;
  maxDistance_ = other.maxDistance_;
  position_ = other.position_;
  playing_ = other.playing_;
  paused_ = other.paused_;
  time_ = other.time_;
  oneShots_ = other.oneShots_;
  oneShotCount_ = other.oneShotCount_;
  priority_ = other.priority_;
  // The copy's plays are its own, so a backend never takes the two for one voice.
  play_ = playing_ ? AudioSystem::Get().NextPlay() : 0;
  for (int i = 0; i < oneShotCount_; ++i) oneShots_[i].play = AudioSystem::Get().NextPlay();
  trackSlot_ = slot;
  // A paused source is listed too, so it is still there when UnPause lets it run on.
  if (IsSounding() || paused_) Track();
  return *this;
}

AudioSource::~AudioSource() {
  // The system holds plain pointers, so a listed source must leave before its memory goes.
  if (trackSlot_ >= 0) AudioSystem::Get().Untrack(*this);
}

void AudioSource::Track() {
  if (trackSlot_ < 0) AudioSystem::Get().Track(*this);
}

void AudioSource::SetClip(const AudioClip* clip) {
  // Setting the same clip again leaves a running play alone.
  if (clip == clip_) return;
  playing_ = false;
  paused_ = false;
  time_ = 0.0f;
  clip_ = clip;
}

void AudioSource::SetVolume(float volume) { volume_ = math::Clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f); }

void AudioSource::SetPitch(float pitch) {
  pitch_ = math::Clamp(std::isfinite(pitch) ? pitch : 1.0f, MIN_PITCH, MAX_PITCH);
}

void AudioSource::SetSpatialBlend(float blend) { spatialBlend_ = math::Clamp01(std::isfinite(blend) ? blend : 0.0f); }

void AudioSource::SetDistances(float minDistance, float maxDistance) {
  minDistance_ = std::isfinite(minDistance) && minDistance > 0.01f ? minDistance : 0.01f;
  // Checked against the minimum just stored, so 5 and 2 become 5 and 5. With the minimum at least
  // 0.01, DistanceAttenuation never divides by zero.
  maxDistance_ = std::isfinite(maxDistance) && maxDistance > minDistance_ ? maxDistance : minDistance_;
}

void AudioSource::Play() {
  paused_ = false;
  if (!clip_) {
    playing_ = false;
    return;
  }
  playing_ = true;
  time_ = pitch_ < 0.0f ? clip_->length() : 0.0f;  // backwards play starts at the end
  play_ = AudioSystem::Get().NextPlay();
  Track();
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0.0f;
  oneShotCount_ = 0;
}

void AudioSource::Pause() {
  if (playing_ || oneShotCount_ > 0) paused_ = true;
}

void AudioSource::UnPause() {
  paused_ = false;
  if (IsSounding()) Track();
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
  if (!clip) return;
  if (oneShotCount_ == MAX_ONE_SHOTS) {
    // Index 0 is the oldest, as new shots go on the end and Advance keeps their order. Shifting
    // down by one drops it.
    for (int i = 1; i < oneShotCount_; ++i) oneShots_[i - 1] = oneShots_[i];
    --oneShotCount_;
  }
  const float start = pitch_ < 0.0f ? clip->length() : 0.0f;
  oneShots_[oneShotCount_++] = {clip, start, std::isfinite(volumeScale) && volumeScale > 0.0f ? volumeScale : 0.0f,
                                 AudioSystem::Get().NextPlay()};
  Track();
}

void AudioSource::SetTime(float seconds) {
  const float length = clip_ ? clip_->length() : 0.0f;
  time_ = math::Clamp(std::isfinite(seconds) ? seconds : 0.0f, 0.0f, length);
  // A backend applies the offset only when a play starts, so without a new number the seek would
  // not be heard.
  if (playing_) play_ = AudioSystem::Get().NextPlay();  // the voice starts again from there
}

bool AudioSource::Step(float& time, float delta, float length, bool loop) {
  // An empty clip ends at once, or if looping stays at 0; fmod by zero would give NaN.
  if (length <= 0.0f) {
    time = 0.0f;
    return loop;
  }
  time += delta;
  if (loop) {
    // In a 2 s clip, 1.9 + 0.3 wraps to 0.2. Backwards, 0.1 - 0.3 leaves -0.2, and adding the
    // length gives 1.8.
    time = std::fmod(time, length);
    if (time < 0.0f) time += length;
    return true;
  }
  return delta >= 0.0f ? time < length : time > 0.0f;
}

void AudioSource::Advance(float dt) {
  if (paused_ || !(dt > 0.0f)) return;
  const float delta = dt * pitch_;
  if (playing_ && clip_ && !Step(time_, delta, clip_->length(), loop_)) {
    playing_ = false;
    time_ = 0.0f;
  }
  // Shots still running are packed to the front in their old order, overwriting those that ended.
  int kept = 0;
  for (int i = 0; i < oneShotCount_; ++i) {
    OneShot shot = oneShots_[i];
    if (Step(shot.time, delta, shot.clip->length(), false)) oneShots_[kept++] = shot;
  }
  oneShotCount_ = kept;
}

// With distances 1 and 500, a listener 4 away hears 0.25, and one 1000 away hears 1/500.
float AudioSource::DistanceAttenuation(float distance) const {
  const float d = math::Clamp(distance, minDistance_, maxDistance_);
  return minDistance_ / d;
}

float AudioSource::Gain(const AudioListener& listener) const {
  const float mixer = group_ ? group_->EffectiveVolume() : 1.0f;
  if (mixer <= 0.0f) return 0.0f;
  float gain = volume_ * mixer * math::Clamp01(listener.volume);
  if (spatialBlend_ > 0.0f) {
    const float attenuation = DistanceAttenuation(glm::length(position_ - listener.position));
    // The flat share ignores distance: blend 0.5 with attenuation 0.25 gives 0.5 + 0.125 = 0.625.
    gain *= (1.0f - spatialBlend_) + spatialBlend_ * attenuation;
  }
  return gain;
}

}  // namespace velora
