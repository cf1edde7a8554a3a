/*
 * Builds the game's single mixer on first use and drives its volumes and the listener. The static
 * setters reach the mixer through Mixer(), so they work with no manager in the scene, and the mute
 * flags are static too and outlast a scene. Each component keeps pointers into that mixer and, in
 * LateUpdate, moves the listener before it advances the audio system.
 */
#include "game/util/audio_manager.hpp"

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/math.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/game_object.hpp"

namespace velora {

AudioMixer& AudioManager::Mixer() {
  // Never deleted, so pointers to the mixer and its groups stay good until the program ends.
  static AudioMixer* mixer = [] {
    auto* m = new AudioMixer();
    AudioMixerGroup& sound = m->AddGroup(SOUND_GROUP_NAME);
    AudioMixerGroup& music = m->AddGroup(MUSIC_GROUP_NAME);
    m->ExposeVolume(SOUND_VOLUME_PARAMETER_NAME, sound);
    m->ExposeVolume(MUSIC_VOLUME_PARAMETER_NAME, music);
    return m;
  }();
  return *mixer;
}

AudioMixerGroup& AudioManager::SoundGroup() { return *Mixer().FindGroup(SOUND_GROUP_NAME); }
AudioMixerGroup& AudioManager::MusicGroup() { return *Mixer().FindGroup(MUSIC_GROUP_NAME); }

AudioManager::AudioManager()
    : masterAudioMixer(&Mixer()),
      masterAudioMixerGroup(&Mixer().master()),
      soundAudioMixerGroup(&SoundGroup()),
      musicAudioMixerGroup(&MusicGroup()) {}

void AudioManager::SetSoundVolume(float volume) {
  // The scale is linear in decibels: 0.5 gives -40.
  Mixer().SetFloat(SOUND_VOLUME_PARAMETER_NAME, math::Lerp(MIN_VOLUME_BOUND, MAX_VOLUME_BOUND, volume));
}

void AudioManager::SetMusicVolume(float volume) {
  Mixer().SetFloat(MUSIC_VOLUME_PARAMETER_NAME, math::Lerp(MIN_VOLUME_BOUND, MAX_VOLUME_BOUND, volume));
}

void AudioManager::SetMuteSound(bool mute) {
  muteSound_ = mute;
  SetSoundVolume(mute ? 0.0f : 1.0f);
}

void AudioManager::SetMuteMusic(bool mute) {
  muteMusic_ = mute;
  SetMusicVolume(mute ? 0.0f : 1.0f);
}

void AudioManager::Awake() { instance = this; }

void AudioManager::OnDestroy() {
  // A newer manager may have taken the place already, and must keep it.
  if (instance == this) instance = nullptr;
}

void AudioManager::LateUpdate() {
  AudioSystem& audio = AudioSystem::Get();
  // The player hears the world from the camera.
  if (const Camera* camera = Camera::main()) {
    audio.listener.position = camera->transform().position();
    audio.listener.rotation = camera->transform().rotation();
  }
  // Sound plays in real time; what follows the game's clock does so through its pitch.
  audio.Update(Time::unscaledDeltaTime());
}

}  // namespace velora
