/*
 * Keeps the mixer groups and a table from parameter names to groups, through which SetFloat and
 * GetFloat reach a group's volume.
 */
#include "engine/audio/audio_mixer.hpp"

namespace velora {

// The master must be the first group, because master() returns the front of the deque.
AudioMixer::AudioMixer() { groups_.emplace_back(MASTER_GROUP); }

AudioMixerGroup& AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
  return groups_.emplace_back(std::move(name), parent ? parent : &master());
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) {
  // Names are not checked for uniqueness when added, so the earliest group wins.
  for (AudioMixerGroup& g : groups_)
    if (g.name() == name) return &g;
  return nullptr;
}

void AudioMixer::ExposeVolume(std::string parameter, AudioMixerGroup& group) {
  for (auto& e : exposed_) {
    if (e.first == parameter) {
      // Exposing a name again moves it to the new group.
      e.second = &group;
      return;
    }
  }
  exposed_.emplace_back(std::move(parameter), &group);
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
  for (auto& e : exposed_) {
    if (e.first == parameter) {
      e.second->SetVolumeDecibels(decibels);
      return true;
    }
  }
  return false;
}

bool AudioMixer::GetFloat(std::string_view parameter, float* decibels) const {
  for (const auto& e : exposed_) {
    if (e.first == parameter) {
      // A null pointer is allowed, which makes the call a plain test for whether the parameter is
      // exposed.
      if (decibels) *decibels = e.second->volumeDecibels();
      return true;
    }
  }
  return false;
}

}  // namespace velora
