#pragma once
// The sound output of the process: every sounding AudioSource, the listener, and the backend
// that makes the noise. Once a frame (the game's AudioManager calls Update) the sources move
// on by the frame's real time; then, unless the backend is silent, the audible sounds (each source's clip and its
// one-shots) compete for a fixed budget of voices and the winners go to the backend.
//
// Which sound yields when more want a voice than there are: the source of the lower priority
// (a larger number) first, then the quieter as heard at the listener, then the older play. A
// sound that yields keeps its time and takes a voice again, at that time, when one frees up.
//
// The backend is silent (no device, no cost) until a program installs one: the window opens
// the default device, tests render to memory and to a WAV. The game never sees a backend.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/core/math.hpp"

namespace velora {

class AudioSource;

// What a backend is asked to sound in one frame.
struct AudioVoice {
  const AudioClip* clip = nullptr;
  uint64_t play = 0;       // one number per play of a clip: a new number is a new start
  float offset = 0.0f;     // seconds into the clip where the play stands now
  float gain = 1.0f;       // everything multiplied in: volume, mixer groups, distance, listener
  float pitch = 1.0f;
  bool loop = false;
  // Where the sound comes from for panning, in the listener's frame (x right, y up, z ahead),
  // shortened towards the middle by the source's spatial blend; zero for a flat sound.
  Vec3 direction{0.0f};
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // True when nothing is heard: the system then skips choosing voices.
  virtual bool silent() const = 0;
  // The voices to sound this frame, at most AudioSystem::MAX_VOICES. A play that was not in
  // the last call starts at its offset; a play missing now stops.
  virtual void Submit(const AudioVoice* voices, int count) = 0;
  // The frame's seconds have passed (a backend that renders to memory renders them now).
  virtual void Advance(float /*seconds*/) {}
  // Makes the clip ready to play (a device copies its samples once).
  virtual void Prepare(const AudioClip& /*clip*/) {}
};

class AudioSystem {
 public:
  static constexpr int MAX_VOICES = 32;

  static AudioSystem& Get();

  AudioListener listener;

  // Nullptr restores the silent backend. The previous backend is closed.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }
  bool silent() const { return backend_->silent(); }

  // Moves every sounding source on by `seconds` of real time and feeds the backend.
  void Update(float seconds);

  // The voices given to the backend in the last update, and how many audible sounds yielded.
  const std::vector<AudioVoice>& voices() const { return voices_; }
  int yieldedLastUpdate() const { return yielded_; }
  size_t trackedSources() const { return tracked_.size(); }

  // A fresh number for a play (AudioSource).
  uint64_t NextPlay() { return ++playCounter_; }

 private:
  friend class AudioSource;
  AudioSystem();
  void Track(AudioSource& source);
  void Untrack(AudioSource& source);
  void ChooseVoices();

  struct Candidate {
    AudioVoice voice;
    int priority = 128;
  };

  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> tracked_;
  std::vector<Candidate> candidates_;
  std::vector<AudioVoice> voices_;
  int yielded_ = 0;
  uint64_t playCounter_ = 0;
};

}  // namespace velora
