#pragma once
// A sound emitter in the scene: an audio source at the object's position that may follow
// another object, and whose pitch may follow the game's time scale (sounds slow down with
// slow motion). Pooled emitters (AudioPooledObject) carry one; see Audio for playing sounds.
#include "engine/audio/audio_source.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class AudioClip;
class AudioGroup;
class AudioMixerGroup;
class Transform;

class GameSound : public ComponentOf<GameSound> {
 public:
  struct AudioSettings {
    float pitch = 1.0f;
    // Followed until the emitter is returned; it must outlive the sound or be let go
    // (attachedToTransform = nullptr) before it is destroyed.
    Transform* attachedToTransform = nullptr;
    Vec3 localOffset{0.0f};
    Vec3 offset{0.0f};
    const AudioClip* audioClip = nullptr;
    AudioMixerGroup* audioMixer = nullptr;
    bool timeScalePitch = false;
  };

  AudioSource source;
  bool timeScalePitch = false;
  bool destroyAfterPlayed = false;
  Transform* attachedToTransform = nullptr;
  Vec3 localOffset{0.0f};  // in the followed object's rotation
  Vec3 offset{0.0f};       // in the world

  GameSound() = default;
  GameSound(const GameSound& other);

  void Initialize(const AudioSettings& audioSettings);
  void Play(const AudioGroup* audioGroup);
  void Play(const AudioClip* clip);

  // Moves the source's volume to `target` over `seconds` of real time (a loop's fade in or
  // out); at 0 the source stops when `stopAtZero`. A new fade replaces a running one.
  void FadeVolume(float target, float seconds, bool stopAtZero = true);
  bool fading() const { return fade_.IsRunning(); }

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Follow();
  Sequence FadeSequence(float target, float seconds, bool stopAtZero);
  Sequence SelfRemovalSequence();

  SequenceHandle fade_;
  double startedAt_ = 0.0;  // real time of the last Play
};

}  // namespace velora
