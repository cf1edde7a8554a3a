#pragma once
// The mixer of the game and its two switches. The mixer is one for the whole run ("Master"
// with "Sound" and "Music" under it, their volumes exposed in decibels as "SoundVolume" and
// "MusicVolume"), so sound groups and sources may point at its groups across scene loads. The
// component in each scene moves the sound on once a frame, after the frame's updates: the
// listener to the main camera, every sounding source by the frame's real time (AudioSystem).
#include "engine/scene/component.hpp"

namespace velora {

class AudioMixer;
class AudioMixerGroup;

class AudioManager : public ComponentOf<AudioManager> {
 public:
  static constexpr float MIN_VOLUME_BOUND = -80.0f;
  static constexpr float MAX_VOLUME_BOUND = 0.0f;
  static constexpr const char* SOUND_VOLUME_PARAMETER_NAME = "SoundVolume";
  static constexpr const char* MUSIC_VOLUME_PARAMETER_NAME = "MusicVolume";
  static constexpr const char* SOUND_GROUP_NAME = "Sound";
  static constexpr const char* MUSIC_GROUP_NAME = "Music";

  static inline AudioManager* instance = nullptr;

  AudioMixer* masterAudioMixer = nullptr;
  AudioMixerGroup* masterAudioMixerGroup = nullptr;
  AudioMixerGroup* soundAudioMixerGroup = nullptr;
  AudioMixerGroup* musicAudioMixerGroup = nullptr;

  AudioManager();

  // The run's mixer and its groups, with or without a manager in the scene.
  static AudioMixer& Mixer();
  static AudioMixerGroup& SoundGroup();
  static AudioMixerGroup& MusicGroup();

  // Volume 0..1 as lerp(-80, 0, volume) decibels on the exposed parameter.
  static void SetSoundVolume(float volume);
  static void SetMusicVolume(float volume);
  static bool muteSound() { return muteSound_; }
  static bool muteMusic() { return muteMusic_; }
  // Stores the flag and applies volume 0 when muted, 1 otherwise.
  static void SetMuteSound(bool mute);
  static void SetMuteMusic(bool mute);

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  static inline bool muteSound_ = false;
  static inline bool muteMusic_ = false;
};

}  // namespace velora
