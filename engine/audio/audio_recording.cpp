/*
 * Measures the loudness of recorded stereo samples and saves them as a WAV file. Both measurements
 * turn seconds into frame indices, cut them to what was recorded, and share one decibel conversion
 * with a fixed value for silence. The WAV is built whole in memory and then handed to storage in
 * one call.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/openal_output.hpp"
#include "engine/storage/storage.hpp"

namespace velora {
namespace {

constexpr float SILENCE_DECIBELS = -120.0f;

// 1e-6 is exactly -120 dB, so the curve meets the silence value without a jump, and log10 never
// sees zero.
float ToDecibels(double linear) {
  return linear > 1e-6 ? static_cast<float>(20.0 * std::log10(linear)) : SILENCE_DECIBELS;
}

// Lowest byte first, as RIFF requires: 0x1234 in two bytes gives 34 12.
void PutLE(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

float AudioRecording::RmsDecibels(float fromSeconds, float toSeconds) const {
  const size_t frames = samples_.size() / CHANNELS;
  // Indices count frames, not samples. At 48000 Hz, 0.5 to 1.0 s is frames 24000 to 48000, which
  // is 48000 samples over both channels.
  const size_t a = std::min(frames, static_cast<size_t>(std::max(0.0f, fromSeconds) * sampleRate_));
  const size_t b = std::min(frames, static_cast<size_t>(std::max(0.0f, toSeconds) * sampleRate_));
  if (b <= a) return SILENCE_DECIBELS;
  double sum = 0.0;
  for (size_t i = a * CHANNELS; i < b * CHANNELS; ++i) sum += static_cast<double>(samples_[i]) * samples_[i];
  return ToDecibels(std::sqrt(sum / static_cast<double>((b - a) * CHANNELS)));
}

float AudioRecording::PeakDecibels(float fromSeconds, float toSeconds) const {
  const size_t frames = samples_.size() / CHANNELS;
  const size_t a = std::min(frames, static_cast<size_t>(std::max(0.0f, fromSeconds) * sampleRate_));
  const size_t b = std::min(frames, static_cast<size_t>(std::max(0.0f, toSeconds) * sampleRate_));
  // An empty span skips the loop and leaves 0, which converts to -120.
  float peak = 0.0f;
  for (size_t i = a * CHANNELS; i < b * CHANNELS; ++i) peak = std::max(peak, std::fabs(samples_[i]));
  return ToDecibels(peak);
}

bool AudioRecording::WriteWav(const std::string& path) const {
  const uint32_t dataBytes = static_cast<uint32_t>(samples_.size() * sizeof(int16_t));
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 44 of header less 8 is 36.
  PutLE(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  PutLE(out, 16, 4);
  PutLE(out, 1, 2);  // PCM
  PutLE(out, CHANNELS, 2);
  PutLE(out, static_cast<uint32_t>(sampleRate_), 4);
  PutLE(out, static_cast<uint32_t>(sampleRate_ * CHANNELS * 2), 4);
  PutLE(out, CHANNELS * 2, 2);
  PutLE(out, 16, 2);
  out += "data";
  PutLE(out, dataBytes, 4);
  for (float s : samples_) {
    // Without the clamp a sample beyond full scale would not fit 16 bits. 0.5 becomes 16384 and -1
    // becomes -32767.
    const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    PutLE(out, static_cast<uint16_t>(v), 2);
  }
  return Storage::WriteTextAtomic(path, out);
}

}  // namespace velora
