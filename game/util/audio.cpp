/*
 * Plays sounds through pooled emitters. The overloads for groups and lists pick a clip, combine
 * volume and pitch, and end in the one PlayClipAt() that takes a single clip, which sets up an
 * emitter, starts it and arranges its return. Stop() ends a sound early and gives the emitter
 * back.
 */
#include "game/util/audio.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/game_object.hpp"
#include "game/util/audio_group.hpp"
#include "game/util/audio_manager.hpp"
#include "game/util/audio_pooled_object.hpp"
#include "game/util/game_sound.hpp"
#include "game/util/object_pooling.hpp"

namespace velora {

// The manager stores "muted" and this class speaks of "enabled", so all four functions invert the
// value.
bool Audio::SoundEnabled() { return !AudioManager::muteSound(); }
void Audio::SetSoundEnabled(bool enabled) { AudioManager::SetMuteSound(!enabled); }
bool Audio::MusicEnabled() { return !AudioManager::muteMusic(); }
void Audio::SetMusicEnabled(bool enabled) { AudioManager::SetMuteMusic(!enabled); }

GameSound* Audio::PlayClip(const AudioClip* clip, AudioMixerGroup* mixerGroup, float vol, float pitch, bool loop) {
  // With a spatial blend of 0 the position does not matter, so the origin is passed.
  return PlayClipAt(clip, Vec3(0.0f), mixerGroup, vol, 0.0f, pitch, false, loop);
}

GameSound* Audio::PlayClipAt(const AudioClip* clip, const Vec3& pos, AudioMixerGroup* mixerGroup, float vol,
                             float spacBl, float pitch, bool useTimeScale, bool loop) {
  // Checked before the pool, so a missing clip returns quietly and without the error line.
  if (!clip) return nullptr;
  ObjectPooling* pool = ObjectPooling::instance;
  if (!pool) {
    Log::Error("Object Pooling script is not present in the scene!");
    return nullptr;
  }
  ObjectPooling::PooledObjectAudioSettings settings;
  settings.position = pos;
  settings.enabled = true;
  settings.spatialBlend = spacBl;
  settings.loop = loop;
  settings.audioSettings.pitch = pitch;
  settings.audioSettings.audioClip = clip;
  settings.audioSettings.timeScalePitch = useTimeScale;
  AudioPooledObject* emitter = pool->GetAudioObject(settings);
  AudioSource& source = emitter->gameSound->source;
  source.SetVolume(vol);
  // Without a mixer group of its own the sound goes through the general sound group.
  source.SetOutputAudioMixerGroup(mixerGroup ? mixerGroup : &AudioManager::SoundGroup());
  emitter->gameSound->Play(clip);
  // Gets the same flag as the pitch above, so that the wait for the return and the playback follow
  // the same clock.
  emitter->ReturnAfterUsed(useTimeScale);
  return emitter->gameSound;
}

GameSound* Audio::PlayClip(const AudioGroup* group, float vol, float pitch, bool loop) {
  if (!group || !group->HasClips()) return nullptr;
  // Volume and pitch are factors: 0.5 asked of a group at 0.8 plays at 0.4.
  return PlayClip(group->GetClip(), group->mixerAttach, vol * group->volume, pitch * group->pitch, loop);
}

GameSound* Audio::PlayClipAt(const AudioGroup* group, const Vec3& pos, float vol, float spacBl, float pitch,
                             bool useTimeScale, bool loop) {
  if (!group || !group->HasClips()) return nullptr;
  return PlayClipAt(group->GetClip(), pos, group->mixerAttach, vol * group->volume, spacBl, pitch * group->pitch,
                    useTimeScale, loop);
}

GameSound* Audio::PlayClip(const std::vector<const AudioClip*>& clips, AudioMixerGroup* mixerGroup, float vol,
                           float pitch, bool loop) {
  if (clips.empty()) return nullptr;
  // The empty list has been turned away above, so there is at least one index to draw.
  const int pick = AudioGroup::random().Range(0, static_cast<int>(clips.size()));
  return PlayClip(clips[static_cast<size_t>(pick)], mixerGroup, vol, pitch, loop);
}

GameSound* Audio::PlayClipAt(const std::vector<const AudioClip*>& clips, const Vec3& pos, AudioMixerGroup* mixerGroup,
                             float vol, float spacBl, float pitch, bool useTimeScale, bool loop) {
  if (clips.empty()) return nullptr;
  const int pick = AudioGroup::random().Range(0, static_cast<int>(clips.size()));
  return PlayClipAt(clips[static_cast<size_t>(pick)], pos, mixerGroup, vol, spacBl, pitch, useTimeScale, loop);
}

GameSound* Audio::PlayClip(const std::vector<const AudioGroup*>& groups, float vol, float pitch, bool loop) {
  if (groups.empty()) return nullptr;
  // Picks a group first, and the group then supplies the clip. If the group drawn is null or has
  // no clips, nothing plays; no other group is tried.
  const int pick = AudioGroup::random().Range(0, static_cast<int>(groups.size()));
  return PlayClip(groups[static_cast<size_t>(pick)], vol, pitch, loop);
}

GameSound* Audio::PlayClipAt(const std::vector<const AudioGroup*>& groups, const Vec3& pos, float vol, float spacBl,
                             float pitch, bool useTimeScale, bool loop) {
  if (groups.empty()) return nullptr;
  const int pick = AudioGroup::random().Range(0, static_cast<int>(groups.size()));
  // The group's own volume, pitch and mixer group are applied in the call, so the values are
  // passed on unchanged.
  return PlayClipAt(groups[static_cast<size_t>(pick)], pos, vol, spacBl, pitch, useTimeScale, loop);
}

void Audio::Stop(GameSound* sound) {
  if (!sound) return;
  // Silenced before it goes back, so the pool does not receive an emitter that is still playing.
  sound->source.Stop();
  auto* emitter = sound->gameObject().GetComponent<AudioPooledObject>();
  // A sound without a pooled emitter, or one stopped when no pool exists, is just silenced.
  if (emitter && ObjectPooling::instance) ObjectPooling::instance->ReturnObject(emitter);
}

}  // namespace velora
