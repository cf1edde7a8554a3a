/*
 * Sets up a pooled sound emitter for each use and sends it back when its clip is over. OnCreate
 * adds the GameSound once, and Initialize, Play and ReturnAfterUsed then work on its source.
 * ReturnAfterUsed reads the loop flag and the clip, so Initialize has to come before it.
 */
#include "game/util/audio_pooled_object.hpp"

#include <cmath>

#include "engine/audio/audio_clip.hpp"
#include "engine/scene/game_object.hpp"
#include "game/util/object_pooling.hpp"

namespace velora {

void AudioPooledObject::OnCreate() {
  PooledObject::OnCreate();
  gameSound = &gameObject().AddComponent<GameSound>();
  gameSound->destroyAfterPlayed = false;
}

void AudioPooledObject::Initialize(const PooledObjectSettings& settings) {
  const auto* audio = dynamic_cast<const PooledObjectAudioSettings*>(&settings);
  if (!audio) {
    PooledObject::Initialize(settings);
    return;
  }
  PooledObject::Initialize(settings);
  AudioSource& source = gameSound->source;
  // What a previous user left on the emitter does not carry over.
  source.SetVolume(1.0f);
  source.SetDistances(DEFAULT_MIN_DISTANCE, DEFAULT_MAX_DISTANCE);
  source.SetPriority(AudioSource::DEFAULT_PRIORITY);
  // Comes after the defaults, so what the settings bring is not reset by them.
  gameSound->Initialize(audio->audioSettings);
  source.SetLoop(audio->loop);
  source.SetSpatialBlend(audio->spatialBlend);
}

void AudioPooledObject::Play() { gameSound->source.Play(); }

void AudioPooledObject::ReturnAfterUsed(bool useTimeScale) {
  const AudioSource& source = gameSound->source;
  if (source.loop()) return;
  // Without a clip the wait is zero.
  const float length = source.clip() ? source.clip()->length() : 0.0f;
  if (ObjectPooling::instance) ObjectPooling::instance->ReturnObject(this, length, useTimeScale);
}

}  // namespace velora
