#pragma once
// The pool's sound emitter: a GameSound that, once its clip has played, goes back to the pool
// by itself (a looping one stays out until whoever started it returns it).
#include "game/util/game_sound.hpp"
#include "game/util/pooled_object.hpp"

namespace velora {

class AudioPooledObject : public ComponentOf<AudioPooledObject, PooledObject> {
 public:
  // Distances a taken emitter starts with (1 is full volume up to minDistance, then falls as
  // minDistance / d); a caller may set others on the returned source.
  static constexpr float DEFAULT_MIN_DISTANCE = 10.0f;
  static constexpr float DEFAULT_MAX_DISTANCE = 150.0f;

  struct PooledObjectAudioSettings : PooledObjectSettings {
    GameSound::AudioSettings audioSettings;
    float spatialBlend = 0.0f;  // 0 flat, 1 fully positional
    bool loop = false;
  };

  GameSound* gameSound = nullptr;

  Kind kind() const override { return Kind::Audio; }
  void OnCreate() override;
  // Only for PooledObjectAudioSettings; other settings only place the emitter.
  void Initialize(const PooledObjectSettings& settings) override;
  void Play();
  // Back to the pool after the clip's length (game time when `useTimeScale`); nothing for a
  // looping source.
  void ReturnAfterUsed(bool useTimeScale);
};

}  // namespace velora
