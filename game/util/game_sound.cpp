/*
 * Keeps an audio source at its object's position, or carries the object along with a followed one,
 * and plays one clip from there. Callers run Initialize first to set the target, mixer and pitch,
 * then Play, which starts the source and notes the real time. LateUpdate then refreshes pitch and
 * position, while fades and self-removal run as sequences across frames. OnDisable stops both the
 * source and a running fade.
 */
#include "game/util/game_sound.hpp"

#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "game/util/audio_group.hpp"

namespace velora {

// A copy takes over the setup but not the followed object, a running fade or the start time.
GameSound::GameSound(const GameSound& other)
    : ComponentOf<GameSound>(other),
      source(other.source),
      timeScalePitch(other.timeScalePitch),
      destroyAfterPlayed(other.destroyAfterPlayed),
      localOffset(other.localOffset),
      offset(other.offset) {}

void GameSound::Initialize(const AudioSettings& audioSettings) {
  attachedToTransform = audioSettings.attachedToTransform;
  localOffset = audioSettings.localOffset;
  offset = audioSettings.offset;
  timeScalePitch = audioSettings.timeScalePitch;
  source.SetClip(audioSettings.audioClip);
  source.SetOutputAudioMixerGroup(audioSettings.audioMixer);
  source.SetPitch(audioSettings.pitch);
  Follow();
}

void GameSound::Play(const AudioGroup* audioGroup) { Play(audioGroup ? audioGroup->GetClip() : nullptr); }

void GameSound::Play(const AudioClip* clip) {
  source.SetClip(clip);
  if (timeScalePitch) source.SetPitch(Time::timeScale());
  // Moves the source before it starts, so the sound does not begin at an outdated position.
  Follow();
  source.Play();
  startedAt_ = Time::unscaledTime();
}

void GameSound::Start() {
  if (destroyAfterPlayed) StartSequence(SelfRemovalSequence());
  if (timeScalePitch) source.SetPitch(Time::timeScale());
}

void GameSound::LateUpdate() {
  if (timeScalePitch) source.SetPitch(Time::timeScale());
  Follow();
}

void GameSound::OnDisable() {
  source.Stop();
  StopSequence(fade_);
}

void GameSound::Follow() {
  Vec3 position = transform().position();
  // Without a target the object's own position counts, so clearing attachedToTransform leaves the
  // emitter where it last was.
  if (attachedToTransform) {
    position = attachedToTransform->position() + attachedToTransform->rotation() * localOffset + offset;
    transform().SetPosition(position);
  }
  source.SetPosition(position);
}

void GameSound::FadeVolume(float target, float seconds, bool stopAtZero) {
  StopSequence(fade_);
  if (!gameObject().activeInHierarchy()) {
    // Nothing runs on a switched-off emitter: it takes the end of the fade at once.
    source.SetVolume(target);
    if (target <= 0.0f && stopAtZero) source.Stop();
    return;
  }
  fade_ = StartSequence(FadeSequence(target, seconds, stopAtZero));
}

Sequence GameSound::FadeSequence(float target, float seconds, bool stopAtZero) {
  const float from = source.volume();
  if (!source.isPlaying() && target > 0.0f) source.Play();
  float t = 0.0f;
  while (t < 1.0f) {
    // Going from 0.8 to 0.2 over 0.5 s, a first frame of 0.1 s adds 0.2 to t and sets 0.68; a
    // duration of zero or less jumps straight to the target.
    t = seconds > 0.0f ? t + Time::unscaledDeltaTime() / seconds : 1.0f;
    source.SetVolume(from + (target - from) * (t < 1.0f ? t : 1.0f));
    if (t < 1.0f) co_await WaitFrame{};
  }
  if (target <= 0.0f && stopAtZero) source.Stop();
}

Sequence GameSound::SelfRemovalSequence() {
  for (;;) {
    co_await WaitEndOfFrame{};
    const AudioClip* clip = source.clip();
    if (!clip || (!source.loop() && Time::unscaledTime() - startedAt_ > clip->length())) {
      scene().Destroy(&gameObject());
      co_return;
    }
  }
}

}  // namespace velora
