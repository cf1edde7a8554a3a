#include "engine/audio/audio_clip.hpp"

#include <cmath>

namespace velora {
namespace {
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
    : name_(std::move(name)), frequency_(frequency > 0 ? frequency : 0), samples_(std::move(samples)), id_(NextClipId()) {
  if (frequency_ == 0) samples_.clear();  // samples without a rate cannot be played
  length_ = frequency_ > 0 ? static_cast<float>(static_cast<double>(samples_.size()) / frequency_) : 0.0f;
}

}  // namespace velora
