// velora_soundpics: a picture of every sound group, so a person can judge the sounds without
// a speaker. One PNG per group, one band per clip: the waveform on top (grey, with the -3 dBFS
// lines and red where a sample reaches full scale) and the spectrogram below (time across,
// 0 to half the sample rate up, loudness as colour). Prints a line per clip with its length,
// peak, loudness and how noise-like it is (spectral flatness: 0 a pure tone, 1 white noise).
//
//   velora_soundpics OUT_FOLDER [--content DIR] [--group NAME]
//   velora_soundpics OUT_FOLDER --wav FILE   (a recording, such as the window's sound, in bands
//                                             of four seconds)
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/command_line.hpp"
#include "engine/render/image.hpp"
#include "engine/storage/storage.hpp"
#include "game/util/sound_library.hpp"

using namespace velora;

namespace {

// One pixel column per step in time, whatever the clip's length, so clips of different lengths in
// one picture have different time scales.
constexpr int WIDTH = 900;
constexpr int WAVE_HEIGHT = 110;
constexpr int SPECTRUM_HEIGHT = 128;
// The 6 spare rows are 2 between waveform and spectrogram and 4 before the next band: 110 + 2 +
// 128 + 4 = 244.
constexpr int BAND = WAVE_HEIGHT + SPECTRUM_HEIGHT + 6;
// Must stay a power of two, because Fft halves and doubles its way through the buffer without
// checking the length.
constexpr int FFT_SIZE = 512;

// Radix-2 transform in place. The result is not scaled by the length, so Draw divides the
// magnitudes itself.
void Fft(std::vector<std::complex<float>>& a) {
  const size_t n = a.size();
  // Puts the elements in bit-reversed order, with j counting up from the top bit: for n = 8, i =
  // 1, 2, 3 gives j = 4, 2, 6. The test i < j swaps each pair once; without it the second visit
  // would undo the first.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Joins neighbouring transforms of len / 2 into one of len until a single one spans the buffer.
  // wn is turned by w at each step, which saves a sine and cosine per element.
  for (size_t len = 2; len <= n; len <<= 1) {
    const float angle = -2.0f * 3.14159265f / static_cast<float>(len);
    const std::complex<float> w(std::cos(angle), std::sin(angle));
    for (size_t i = 0; i < n; i += len) {
      std::complex<float> wn(1.0f, 0.0f);
      for (size_t k = 0; k < len / 2; ++k) {
        const std::complex<float> u = a[i + k], v = a[i + k + len / 2] * wn;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        wn *= w;
      }
    }
  }
}

// Dark blue through purple and orange to pale yellow.
Vec4 Heat(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const Vec4 stops[] = {{0.02f, 0.02f, 0.08f, 1}, {0.35f, 0.05f, 0.45f, 1}, {0.9f, 0.35f, 0.1f, 1}, {1.0f, 0.95f, 0.6f, 1}};
  const float x = t * 3.0f;
  // At t = 1, x is 3 and an uncapped i would read past the last stop; capped at 2, f becomes 1 and
  // gives that stop exactly. For t = 0.5, x = 1.5 lies halfway between purple and orange.
  const int i = std::min(2, static_cast<int>(x));
  const float f = x - static_cast<float>(i);
  return stops[i] * (1.0f - f) + stops[i + 1] * f;
}

struct Stats {
  float peakDb, rmsDb, flatness;
};

// Reads a little-endian number from the highest byte down: 44 AC 00 00 gives 0xAC44 = 44100. The
// caller must make sure the bytes lie inside b. The unsigned cast keeps bytes of 0x80 and above
// from spreading their sign over v.
uint32_t Le(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
  return v;
}

// A recording's channels mixed to one (16-bit PCM or 32-bit float, plain or extensible WAV):
// the window's sound as the device got it. False with `error` set for anything else.
bool ReadWav(const std::string& path, std::vector<float>& samples, int& rate, std::string& error) {
  const std::optional<std::string> file = Storage::ReadText(path, error);
  if (!file) return false;
  const std::string& b = *file;
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
    error = path + ": not a WAV file";
    return false;
  }
  int format = 0, channels = 0, bits = 0;
  // Walks the chunks in file order. Sample data counts only after a format chunk has set channels;
  // unknown chunks are stepped over.
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string chunk = b.substr(at, 4);
    const size_t size = Le(b, at + 4, 4);
    const size_t body = at + 8;
    // A chunk that claims more bytes than the file holds ends the walk, so a cut-off recording is
    // refused rather than read in part.
    if (body + size > b.size()) break;
    if (chunk == "fmt " && size >= 16) {
      format = static_cast<int>(Le(b, body, 2));
      channels = static_cast<int>(Le(b, body + 2, 2));
      rate = static_cast<int>(Le(b, body + 4, 4));
      bits = static_cast<int>(Le(b, body + 14, 2));
      // The extensible form keeps the real code in the first two bytes of its sub-format, at
      // offset 24, so the format checks below serve both forms.
      if (format == 0xFFFE && size >= 26) format = static_cast<int>(Le(b, body + 24, 2));  // the sub-format
    } else if (chunk == "data" && channels > 0) {
      const bool pcm16 = format == 1 && bits == 16, float32 = format == 3 && bits == 32;
      if (!pcm16 && !float32) {
        error = path + ": samples of format " + std::to_string(format) + " with " + std::to_string(bits) + " bits";
        return false;
      }
      // One frame holds a sample of every channel: 16-bit stereo takes 4 bytes. The format check
      // above leaves bits at 16 or 32, so the division is never by zero, and an incomplete last
      // frame is dropped.
      const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
      samples.assign(size / frameBytes, 0.0f);
      for (size_t f = 0; f < samples.size(); ++f) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c) {
          const size_t where = body + f * frameBytes + static_cast<size_t>(c) * (bits / 8);
          const uint32_t raw = Le(b, where, bits / 8);
          // Float samples are copied bit for bit. 16-bit ones must turn signed before scaling:
          // 0x8000 becomes -1.0, not +1.0.
          float value;
          if (float32)
            std::memcpy(&value, &raw, sizeof value);
          else
            value = static_cast<float>(static_cast<int16_t>(raw)) / 32768.0f;
          sum += value;
        }
        // The mean rather than the sum, so that loud material in several channels does not look
        // clipped.
        samples[f] = sum / static_cast<float>(channels);
      }
      return rate > 0;
    }
    // Chunks start at even offsets: one of 5 bytes is followed by a padding byte that its size
    // leaves out.
    at = body + size + (size & 1);
  }
  error = path + ": no format or no samples";
  return false;
}

// Paints one band from row `top` down and measures the clip on the way. Later steps paint over
// earlier ones, so background, guide lines and waveform must keep this order. An empty clip gives
// a flat line, -200 dB and flatness 0.
Stats Draw(Image& image, int top, const AudioClip& clip) {
  const std::vector<float>& s = clip.samples();
  const size_t n = s.size();
  for (int y = top; y < top + BAND - 6; ++y)
    for (int x = 0; x < WIDTH; ++x) image.SetPixel(x, y, Vec4(0.07f, 0.07f, 0.1f, 1.0f));
  const int mid = top + WAVE_HEIGHT / 2;
  // 110 / 2 - 2 = 53 rows for full scale, which leaves a small margin. The -3 dB lines, at 0.708,
  // fall 37 rows from the middle.
  const float scale = (WAVE_HEIGHT / 2 - 2);
  const float line3 = std::pow(10.0f, -3.0f / 20.0f);
  for (int x = 0; x < WIDTH; ++x) {
    image.SetPixel(x, mid - static_cast<int>(line3 * scale), Vec4(0.25f, 0.3f, 0.25f, 1));
    image.SetPixel(x, mid + static_cast<int>(line3 * scale), Vec4(0.25f, 0.3f, 0.25f, 1));
    // The samples this column covers: with n = 1800, column 10 takes 20 and 21. A clip with fewer
    // samples than columns repeats them, as b is at least a + 1; the i < n test below matters for
    // an empty clip.
    const size_t a = n * static_cast<size_t>(x) / WIDTH, b = std::max(a + 1, n * static_cast<size_t>(x + 1) / WIDTH);
    // Starting both at zero ties every bar to the middle line, so silence still shows as one
    // pixel.
    float lo = 0.0f, hi = 0.0f;
    for (size_t i = a; i < b && i < n; ++i) {
      lo = std::min(lo, s[i]);
      hi = std::max(hi, s[i]);
    }
    // Slightly under 1 because the highest 16-bit sample is 32767 / 32768.
    const bool clips = hi >= 0.999f || lo <= -0.999f;
    for (int y = mid - static_cast<int>(hi * scale); y <= mid - static_cast<int>(lo * scale); ++y)
      image.SetPixel(x, y, clips ? Vec4(1, 0.2f, 0.2f, 1) : Vec4(0.75f, 0.85f, 0.8f, 1));
  }
  // Spectrogram: one window per column, centred on it.
  std::vector<std::complex<float>> buffer(FFT_SIZE);
  double flatLog = 0.0, flatLin = 0.0;
  int flatCount = 0;
  const int sTop = top + WAVE_HEIGHT + 2;
  for (int x = 0; x < WIDTH; ++x) {
    const long centre = static_cast<long>(n * static_cast<size_t>(x) / WIDTH);
    for (int i = 0; i < FFT_SIZE; ++i) {
      const long at = centre - FFT_SIZE / 2 + i;
      // A Hann window: it fades the block to zero at both ends, so a steady tone stays narrow
      // instead of smearing over the bins. Positions outside the clip count as silence.
      const float w = 0.5f - 0.5f * std::cos(2.0f * 3.14159265f * i / (FFT_SIZE - 1));
      buffer[static_cast<size_t>(i)] = at >= 0 && at < static_cast<long>(n) ? s[static_cast<size_t>(at)] * w : 0.0f;
    }
    Fft(buffer);
    double logSum = 0.0, linSum = 0.0, energy = 0.0;
    // Bin 0, the constant offset, is left out. The tiny addend keeps the logarithm finite for an
    // empty bin.
    for (int bin = 1; bin < FFT_SIZE / 2; ++bin) {
      const double p = std::norm(buffer[static_cast<size_t>(bin)]) + 1e-12;
      logSum += std::log(p);
      linSum += p;
      energy += p;
    }
    // Near-silent columns are left out of the flatness, which would otherwise describe the gaps
    // rather than the sound.
    if (energy > 1e-3) {
      // The log of the bins' geometric mean, and next the log of their arithmetic mean; the
      // difference is the column's log flatness.
      flatLog += logSum / (FFT_SIZE / 2 - 1);
      flatLin += std::log(linSum / (FFT_SIZE / 2 - 1));
      ++flatCount;
    }
    for (int y = 0; y < SPECTRUM_HEIGHT; ++y) {
      // The top row shows bin 254 and the bottom row bin 1. With 255 bins for 128 rows, about
      // every second bin is shown.
      const int bin = 1 + (SPECTRUM_HEIGHT - 1 - y) * (FFT_SIZE / 2 - 1) / SPECTRUM_HEIGHT;
      // A full-scale sine under this window peaks near FFT_SIZE / 4, so dividing by that puts it
      // at about 0 dB.
      const float magnitude = std::abs(buffer[static_cast<size_t>(bin)]) / (FFT_SIZE / 4.0f);
      const float db = magnitude > 1e-6f ? 20.0f * std::log10(magnitude) : -120.0f;
      // -90 dB and below is darkest, 0 dB palest; -45 dB lands at 0.5.
      image.SetPixel(x, sTop + y, Heat((db + 90.0f) / 90.0f));
    }
  }
  float peak = 0.0f;
  double sum = 0.0;
  for (float v : s) {
    peak = std::max(peak, std::fabs(v));
    sum += static_cast<double>(v) * v;
  }
  const double rms = n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
  Stats stats;
  // -200 stands for silence, whose logarithm would be minus infinity.
  stats.peakDb = peak > 0.0f ? 20.0f * std::log10(peak) : -200.0f;
  stats.rmsDb = rms > 0.0 ? static_cast<float>(20.0 * std::log10(rms)) : -200.0f;
  // Averaging logs makes this the geometric mean of the columns' flatness, each column weighing
  // the same however loud it is.
  stats.flatness = flatCount ? static_cast<float>(std::exp((flatLog - flatLin) / flatCount)) : 0.0f;
  return stats;
}

}  // namespace

// Exits with 2 for bad usage, 1 when reading or writing fails or no group was drawn, and 0
// otherwise.
int main(int argc, char** argv) {
  CommandLine commandLine({
      {"content", CommandLine::Kind::Text, "the content folder (default: the source tree's)"},
      {"group", CommandLine::Kind::Text, "only this sound group"},
      {"wav", CommandLine::Kind::Text, "a picture of this recording (WAV) instead, in bands of four seconds"},
  });
  if (!commandLine.Parse(argc, argv) || commandLine.positional().empty()) {
    if (!commandLine.error().empty()) std::fprintf(stderr, "velora_soundpics: %s\n", commandLine.error().c_str());
    std::fprintf(stderr, "usage: velora_soundpics OUT_FOLDER [--content DIR] [--group NAME] [--wav FILE]\n");
    return 2;
  }
  const std::string out = commandLine.positional().front();
  const std::string wav = commandLine.GetString("wav");
  if (!wav.empty()) {
    std::vector<float> samples;
    int rate = 0;
    std::string error;
    if (!ReadWav(wav, samples, rate, error)) {
      std::fprintf(stderr, "velora_soundpics: %s\n", error.c_str());
      return 1;
    }
    const size_t band = static_cast<size_t>(rate) * 4;
    // Rounds up: 9 s makes 3 bands, and an empty recording still gets one. ReadWav succeeds only
    // with a positive rate, so band is not zero.
    const size_t bands = std::max<size_t>(1, (samples.size() + band - 1) / band);
    Image image(WIDTH, BAND * static_cast<int>(bands));
    for (size_t i = 0; i < bands; ++i) {
      const size_t from = std::min(samples.size(), i * band);
      const size_t to = std::min(samples.size(), from + band);
      std::vector<float> part(samples.begin() + static_cast<long>(from), samples.begin() + static_cast<long>(to));
      // The padding counts in the loudness too: a last band with one second of sound reads about 6
      // dB lower than that second alone.
      part.resize(band, 0.0f);  // every band at the same time scale
      const AudioClip clip("seconds " + std::to_string(4 * i) + "-" + std::to_string(4 * i + 4), std::move(part), rate);
      const Stats stats = Draw(image, BAND * static_cast<int>(i), clip);
      std::printf("%-28s %5.2f s  peak %6.1f dBFS  rms %6.1f dBFS  flatness %.2f\n", clip.name().c_str(),
                  clip.length(), stats.peakDb, stats.rmsDb, stats.flatness);
    }
    std::string name = wav.substr(wav.find_last_of('/') == std::string::npos ? 0 : wav.find_last_of('/') + 1);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0) name.resize(name.size() - 4);
    Storage::MakeFolders(out);
    if (!image.WritePng(out + "/" + name + ".png")) return 1;
    std::printf("velora_soundpics: %s/%s.png\n", out.c_str(), name.c_str());
    return 0;
  }
  const std::string content = commandLine.GetString("content", VELORA_CONTENT_DIR);
  const std::string only = commandLine.GetString("group");
  SoundLibrary library;
  std::string error;
  if (!library.Load(content + "/audio", error)) {
    std::fprintf(stderr, "velora_soundpics: %s\n", error.c_str());
    return 1;
  }
  Storage::MakeFolders(out);
  int written = 0;
  for (const AudioGroup& group : library.groups()) {
    // The name must match exactly; if no group has it, nothing is written and the exit code is 1.
    if (!only.empty() && group.name != only) continue;
    Image image(WIDTH, BAND * static_cast<int>(group.clipList.size()));
    for (size_t c = 0; c < group.clipList.size(); ++c) {
      const AudioClip& clip = *group.clipList[c];
      const Stats stats = Draw(image, BAND * static_cast<int>(c), clip);
      std::printf("%-28s %5.2f s  peak %6.1f dBFS  rms %6.1f dBFS  flatness %.2f\n", clip.name().c_str(), clip.length(),
                  stats.peakDb, stats.rmsDb, stats.flatness);
    }
    if (!image.WritePng(out + "/" + group.name + ".png")) return 1;
    ++written;
  }
  std::printf("velora_soundpics: %d pictures in %s\n", written, out.c_str());
  return written > 0 ? 0 : 1;
}
