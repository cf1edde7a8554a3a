#pragma once
// Every sound effect of the game goes through here: a clip or a sound group, flat or at a
// point in the world, each played by an emitter taken from the scene's pool that goes back by
// itself when its clip is over. A looping sound stays out of the pool: keep the returned
// GameSound to move, fade or re-pitch it, and hand it back with Stop.
//
// Without a pool in the scene nothing plays (and an error line says so); a missing clip or
// group, or a group without clips, plays nothing. Callers check the returned emitter for none.
#include <vector>

#include "engine/core/math.hpp"

namespace velora {

class AudioClip;
class AudioGroup;
class AudioMixerGroup;
class GameSound;

class Audio {
 public:
  static bool SoundEnabled();
  static void SetSoundEnabled(bool enabled);
  static bool MusicEnabled();
  static void SetMusicEnabled(bool enabled);

  // Flat: spatial blend 0, pitch not following the time scale.
  static GameSound* PlayClip(const AudioClip* clip, AudioMixerGroup* mixerGroup, float vol, float pitch, bool loop);
  static GameSound* PlayClipAt(const AudioClip* clip, const Vec3& pos, AudioMixerGroup* mixerGroup, float vol,
                               float spacBl, float pitch, bool useTimeScale, bool loop);
  // A group: its next clip, volume x its volume, pitch x its pitch, through its mixer group.
  static GameSound* PlayClip(const AudioGroup* group, float vol = 1.0f, float pitch = 1.0f, bool loop = false);
  static GameSound* PlayClipAt(const AudioGroup* group, const Vec3& pos, float vol = 1.0f, float spacBl = 1.0f,
                               float pitch = 1.0f, bool useTimeScale = true, bool loop = false);
  // One element of the list, uniformly at random.
  static GameSound* PlayClip(const std::vector<const AudioClip*>& clips, AudioMixerGroup* mixerGroup, float vol,
                             float pitch, bool loop);
  static GameSound* PlayClipAt(const std::vector<const AudioClip*>& clips, const Vec3& pos,
                               AudioMixerGroup* mixerGroup, float vol, float spacBl, float pitch, bool useTimeScale,
                               bool loop);
  static GameSound* PlayClip(const std::vector<const AudioGroup*>& groups, float vol, float pitch, bool loop);
  static GameSound* PlayClipAt(const std::vector<const AudioGroup*>& groups, const Vec3& pos, float vol,
                               float spacBl, float pitch, bool useTimeScale, bool loop);

  // Stops a sound and hands its emitter back to the pool (a loop's end); none does nothing.
  // The pointer must not be used afterwards: the emitter may serve another sound.
  static void Stop(GameSound* sound);
};

}  // namespace velora
