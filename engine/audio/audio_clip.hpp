#pragma once
// A sound as the game refers to it: a name, a length, and, for sounds made in code, the
// samples themselves (mono, kept as 16-bit PCM: what the sound device plays, at half the
// memory of floats). Clips are assets: whoever plays one only points at it, so
// a clip must outlive the sources playing it (the resource registry keeps them).
#include <cstdint>
#include <string>
#include <vector>

namespace velora {

class AudioClip {
 public:
  // A clip known by length only (its samples live with the sound backend, or it is silent).
  AudioClip(std::string name, float lengthSeconds);
  // A clip made in code; its length follows from the samples.
  AudioClip(std::string name, std::vector<float> samples, int frequency);

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  int frequency() const { return frequency_; }  // samples per second; 0 without samples
  // The samples as the device gets them, and back in -1..1 (a copy).
  const std::vector<int16_t>& pcm() const { return pcm_; }
  std::vector<float> samples() const;
  bool hasSamples() const { return !pcm_.empty(); }
  // A sample in -1..1 to the nearest 1/32767.
  static int16_t ToPcm(float sample);
  // Unique in the process, so a backend can keep its copy of the samples by it.
  uint32_t id() const { return id_; }

 private:
  std::string name_;
  float length_ = 0.0f;
  int frequency_ = 0;
  std::vector<int16_t> pcm_;
  uint32_t id_;
};

}  // namespace velora
