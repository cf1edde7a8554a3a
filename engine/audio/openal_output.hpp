#pragma once
// The sound backends made with OpenAL Soft: the default device of the machine, and a device
// that renders into memory (OpenAL's loopback) frame by frame, so a test hears exactly what a
// device would play, as fast as the game runs, and can keep it as a WAV file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.hpp"

namespace velora {

// Interleaved stereo samples in -1..1, filled by a loopback backend.
class AudioRecording {
 public:
  static constexpr int CHANNELS = 2;

  int sampleRate() const { return sampleRate_; }
  const std::vector<float>& samples() const { return samples_; }
  float seconds() const {
    return sampleRate_ > 0 ? static_cast<float>(samples_.size() / CHANNELS) / static_cast<float>(sampleRate_) : 0.0f;
  }
  // Loudness of a span, from both channels, in dBFS (-120 for silence).
  float RmsDecibels(float fromSeconds, float toSeconds) const;
  float PeakDecibels(float fromSeconds, float toSeconds) const;
  // 16-bit PCM WAV through the storage's atomic write.
  bool WriteWav(const std::string& path) const;

  // Backend side.
  void Begin(int sampleRate) {
    sampleRate_ = sampleRate;
    samples_.clear();
  }
  std::vector<float>& buffer() { return samples_; }

 private:
  int sampleRate_ = 0;
  std::vector<float> samples_;
};

class OpenAlOutput {
 public:
  // The machine's default device; none (with `error` set) when it has none.
  static std::unique_ptr<AudioBackend> OpenDevice(std::string& error);
  // Renders into `recording` (which must outlive the backend) at `sampleRate`.
  static std::unique_ptr<AudioBackend> OpenLoopback(AudioRecording& recording, int sampleRate, std::string& error);
};

}  // namespace velora
