#pragma once
// A mixer: a tree of groups under "Master", and named parameters exposed to the game that set a
// group's volume in decibels ("SoundVolume", "MusicVolume"). Groups keep their address for the
// mixer's lifetime, so sources may point at them.
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/audio_mixer_group.hpp"

namespace velora {

class AudioMixer {
 public:
  static constexpr const char* MASTER_GROUP = "Master";

  AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  AudioMixerGroup& master() { return groups_.front(); }
  // A new group routed into `parent` (the master group when none is given).
  AudioMixerGroup& AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
  AudioMixerGroup* FindGroup(std::string_view name);

  // Binds `parameter` to the volume of `group`, in decibels.
  void ExposeVolume(std::string parameter, AudioMixerGroup& group);
  // False (and nothing changes) for a parameter that is not exposed.
  bool SetFloat(std::string_view parameter, float decibels);
  bool GetFloat(std::string_view parameter, float* decibels) const;

 private:
  std::deque<AudioMixerGroup> groups_;
  std::vector<std::pair<std::string, AudioMixerGroup*>> exposed_;
};

}  // namespace velora
