#pragma once
// A sound group: several clips of one sound, the rule that picks the clip to play, and the
// volume, pitch and mixer group it is played with. The game names its groups in the resource
// registry's sound table; the groups themselves are rendered from the recipes in the content.
#include <string>
#include <vector>

#include "engine/core/random.hpp"

namespace velora {

class AudioClip;
class AudioMixerGroup;

class AudioGroup {
 public:
  enum class Type { One = 0, Random = 1, Sequence = 2, Velocity = 3, RandomNotLast = 4 };
  enum class PlaybackType { Loop = 0, PingPong = 1 };

  std::string name;
  Type type = Type::One;
  PlaybackType playbackType = PlaybackType::Loop;  // authored; no selection rule reads it
  bool reverse = false;                            // authored; no selection rule reads it
  float minVelocity = 0.0f;
  float maxVelocity = 0.0f;
  float volume = 1.0f;
  float pitch = 1.0f;
  mutable const AudioClip* lastRandomClip = nullptr;
  std::vector<const AudioClip*> clipList{nullptr};
  AudioMixerGroup* mixerAttach = nullptr;  // none: the audio manager's sound group

  // None without clips; RandomNotLast: a random clip other than the last one it chose;
  // Random: any clip at random; every other type: the first clip.
  const AudioClip* GetClip() const;
  // The clip at `id`, clamped to the list.
  const AudioClip* GetClip(int id) const;
  // Velocity groups: the clip for a speed, from the first at minVelocity or below to the last
  // at maxVelocity or above; other groups: GetClip().
  const AudioClip* GetClipForVelocity(float velocity) const;

  bool HasClips() const;

  // The draws of every group come from this generator, never from the one the game reseeds
  // to build its tracks, so a sound never changes a race.
  static Random& random();
};

}  // namespace velora
