#include "engine/audio/audio_source.hpp"

#include <cmath>

namespace velora {

void AudioSource::SetClip(const AudioClip* clip) {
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

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
  if (!clip) return;
  if (oneShotCount_ == MAX_ONE_SHOTS) {
    for (int i = 1; i < oneShotCount_; ++i) oneShots_[i - 1] = oneShots_[i];
    --oneShotCount_;
  }
  const float start = pitch_ < 0.0f ? clip->length() : 0.0f;
  oneShots_[oneShotCount_++] = {clip, start, std::isfinite(volumeScale) && volumeScale > 0.0f ? volumeScale : 0.0f};
}

void AudioSource::SetTime(float seconds) {
  const float length = clip_ ? clip_->length() : 0.0f;
  time_ = math::Clamp(std::isfinite(seconds) ? seconds : 0.0f, 0.0f, length);
}

bool AudioSource::Step(float& time, float delta, float length, bool loop) {
  if (length <= 0.0f) {
    time = 0.0f;
    return loop;
  }
  time += delta;
  if (loop) {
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
  int kept = 0;
  for (int i = 0; i < oneShotCount_; ++i) {
    OneShot shot = oneShots_[i];
    if (Step(shot.time, delta, shot.clip->length(), false)) oneShots_[kept++] = shot;
  }
  oneShotCount_ = kept;
}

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
    gain *= (1.0f - spatialBlend_) + spatialBlend_ * attenuation;
  }
  return gain;
}

}  // namespace velora
