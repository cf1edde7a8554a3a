#pragma once
// A sound emitter as the game drives it: a clip with volume, pitch, looping and a play
// position, optionally heard at a point in the world, routed through a mixer group. The model
// keeps time and loudness; a sound backend (later) reads it to make the noise.
//
// Time: Advance(dt) moves the play position by dt * pitch. A clip that does not loop stops at
// its end (and is back at time 0); a looping clip wraps. Negative pitch plays backwards.
// One-shots (PlayOneShot) are extra voices on the same source: they never loop, do not touch
// the main clip, and end by themselves.
#include <array>
#include <cstdint>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_mixer_group.hpp"
#include "engine/core/math.hpp"

namespace velora {

class AudioSource {
 public:
  static constexpr int MAX_ONE_SHOTS = 8;  // past this the oldest one-shot is cut off
  static constexpr float MIN_PITCH = -3.0f;
  static constexpr float MAX_PITCH = 3.0f;
  static constexpr int DEFAULT_PRIORITY = 128;

  AudioSource() = default;
  // A copy takes the settings and the play state; it sounds on its own from then on.
  AudioSource(const AudioSource& other);
  AudioSource& operator=(const AudioSource& other);
  ~AudioSource();

  // The clip and the mixer group are not owned: both must outlive the source.
  const AudioClip* clip() const { return clip_; }
  void SetClip(const AudioClip* clip);  // stops what was playing
  AudioMixerGroup* outputAudioMixerGroup() const { return group_; }
  void SetOutputAudioMixerGroup(AudioMixerGroup* group) { group_ = group; }

  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);    // clamped to MIN_PITCH..MAX_PITCH
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }

  // 0 = flat (no position), 1 = fully positional. Positional sounds fade with distance
  // between minDistance and maxDistance.
  float spatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);  // clamped to 0..1
  bool positional() const { return spatialBlend_ > 0.0f; }
  float minDistance() const { return minDistance_; }
  float maxDistance() const { return maxDistance_; }
  void SetDistances(float minDistance, float maxDistance);  // min > 0, max >= min
  const Vec3& position() const { return position_; }
  void SetPosition(const Vec3& position) { position_ = position; }
  // 0 is the most important; when voices run short the larger numbers yield first.
  int priority() const { return priority_; }
  void SetPriority(int priority) { priority_ = priority < 0 ? 0 : priority > 256 ? 256 : priority; }

  // Play starts the clip from the beginning; without a clip nothing plays.
  void Play();
  void Stop();     // the clip and every one-shot; time back to 0
  void Pause();    // holds the clip and the one-shots where they are
  void UnPause();
  void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);

  bool isPlaying() const { return playing_ && !paused_; }  // the main clip
  bool isPaused() const { return paused_; }
  int activeOneShots() const { return oneShotCount_; }
  bool IsSounding() const { return isPlaying() || (oneShotCount_ > 0 && !paused_); }
  float time() const { return time_; }  // seconds into the clip
  void SetTime(float seconds);          // clamped to the clip

  // Moves the clip and the one-shots on by dt seconds of playback (scaled by pitch).
  void Advance(float dt);

  // Gain for a distance to the listener: 1 within minDistance, minDistance / d beyond it, held
  // from maxDistance on (the inverse-distance-clamped model of the sound backend).
  float DistanceAttenuation(float distance) const;
  // How loud the source is heard: volume x mixer x listener volume x distance (blended by
  // spatialBlend). 0 when its mixer group or one above it is switched off.
  float Gain(const AudioListener& listener) const;

 private:
  friend class AudioSystem;
  struct OneShot {
    const AudioClip* clip = nullptr;
    float time = 0.0f;
    float volumeScale = 1.0f;
    uint64_t play = 0;
  };
  void Track();
  // Moves `time` by `delta` within a clip of `length`; false when a non-looping play ends.
  static bool Step(float& time, float delta, float length, bool loop);

  const AudioClip* clip_ = nullptr;
  AudioMixerGroup* group_ = nullptr;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  float spatialBlend_ = 0.0f;
  float minDistance_ = 1.0f;
  float maxDistance_ = 500.0f;
  Vec3 position_{0.0f, 0.0f, 0.0f};
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0.0f;
  std::array<OneShot, MAX_ONE_SHOTS> oneShots_{};
  int oneShotCount_ = 0;
  int priority_ = DEFAULT_PRIORITY;
  uint64_t play_ = 0;        // the audio system's number of the clip's current play
  int trackSlot_ = -1;       // index in the audio system's list while it may sound
};

}  // namespace velora
