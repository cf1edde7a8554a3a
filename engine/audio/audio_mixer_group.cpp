/*
 * Groups form a chain of parent links, and audibility and loudness are worked out by walking it at
 * each call, so nothing cached can go stale. Those walks end because SetParent refuses loops.
 * Volume is stored as a linear factor and decibels are converted on the way in and out.
 */
#include "engine/audio/audio_mixer_group.hpp"

#include <cmath>

namespace velora {

AudioMixerGroup::AudioMixerGroup(std::string name, const AudioMixerGroup* parent) : name_(std::move(name)) {
  SetParent(parent);
}

// Climbs from the proposed parent to the root; meeting this group there means a loop, and the old
// parent stays.
bool AudioMixerGroup::SetParent(const AudioMixerGroup* parent) {
  for (const AudioMixerGroup* g = parent; g; g = g->parent_)
    if (g == this) return false;
  parent_ = parent;
  return true;
}

void AudioMixerGroup::SetVolume(float linear) { volume_ = std::isfinite(linear) && linear > 0.0f ? linear : 0.0f; }

float AudioMixerGroup::volumeDecibels() const { return LinearToDecibels(volume_); }

void AudioMixerGroup::SetVolumeDecibels(float decibels) { volume_ = DecibelsToLinear(decibels); }

bool AudioMixerGroup::IsAudible() const {
  for (const AudioMixerGroup* g = this; g; g = g->parent_)
    if (!g->on_) return false;
  return true;
}

float AudioMixerGroup::EffectiveVolume() const {
  float v = 1.0f;
  for (const AudioMixerGroup* g = this; g; g = g->parent_) {
    if (!g->on_) return 0.0f;
    v *= g->volume_;
  }
  return v;
}

float AudioMixerGroup::DecibelsToLinear(float decibels) {
  if (!(decibels > MIN_DECIBELS)) return 0.0f;  // also NaN
  return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixerGroup::LinearToDecibels(float linear) {
  // -80 dB is a linear 0.0001. Anything at or below it, or NaN, reads as -80, which converts back
  // to exactly 0.
  static const float floor = std::pow(10.0f, MIN_DECIBELS / 20.0f);
  if (!(linear > floor)) return MIN_DECIBELS;
  return 20.0f * std::log10(linear);
}

}  // namespace velora
