/*
 * Holds a sound's name, length and optional 16-bit samples, converting between floats and PCM;
 * each constructor draws a fresh id from one process-wide counter.
 */
#include "engine/audio/audio_clip.hpp"

#include <algorithm>
#include <cmath>

namespace velora {
namespace {
// Counts up before returning, so the first clip gets 1.
uint32_t NextClipId() {
  static uint32_t next = 0;
  return ++next;
}
}  // namespace

AudioClip::AudioClip(std::string name, float lengthSeconds)
    : name_(std::move(name)),
      length_(std::isfinite(lengthSeconds) && lengthSeconds > 0.0f ? lengthSeconds : 0.0f),
      id_(NextClipId()) {}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : name_(std::move(name)), frequency_(frequency > 0 ? frequency : 0), id_(NextClipId()) {
  // Samples without a rate cannot be played.
  if (frequency_ > 0) {
    pcm_.resize(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) pcm_[i] = ToPcm(samples[i]);
  }
  // Samples divided by rate: 44100 samples at 22050 per second last 2 s.
  length_ = frequency_ > 0 ? static_cast<float>(static_cast<double>(pcm_.size()) / frequency_) : 0.0f;
}

int16_t AudioClip::ToPcm(float sample) {
  // Clamping first keeps the result within the 16-bit range: 2.0 gives 32767, -1.0 gives -32767,
  // and 0.5 gives 16383.5, rounded to 16384.
  return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

std::vector<float> AudioClip::samples() const {
  std::vector<float> out(pcm_.size());
  for (size_t i = 0; i < pcm_.size(); ++i) out[i] = static_cast<float>(pcm_[i]) / 32767.0f;
  return out;
}

}  // namespace velora
