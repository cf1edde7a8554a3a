/*
 * Turns a recipe into mono samples. Synth::Render sizes a buffer for the clip plus any tail, lets
 * RenderMusic or RenderVoice add into it, folds the tail back into the start, and scales the
 * result to the wanted peak. Music goes bar by bar through RenderBar, which makes a voice of each
 * sounding step and hands it to the same RenderVoice that plain recipes use. RenderWave adds to
 * its buffer rather than overwriting it, so buffers must start zeroed. Oscillator, filter and
 * noise state is local to one voice, so its sound does not depend on what was rendered before.
 */
#include "engine/audio/synth.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <sstream>

namespace velora {
namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr int SINE_TABLE_SIZE = 2048;
// Past a looping clip's end, rendered and folded back into its start.
constexpr float LOOP_CROSSFADE_SECONDS = 0.08f;
// Room for the notes of a piece that ring on past its last bar.
constexpr float MUSIC_TAIL_SECONDS = 2.0f;

const std::array<float, SINE_TABLE_SIZE + 1>& SineTable() {
  // The extra last entry lets SineAt read the neighbour of index 2047 without wrapping a second
  // time.
  static const std::array<float, SINE_TABLE_SIZE + 1> table = [] {
    std::array<float, SINE_TABLE_SIZE + 1> t{};
    for (int i = 0; i <= SINE_TABLE_SIZE; ++i) t[i] = static_cast<float>(std::sin(TWO_PI * i / SINE_TABLE_SIZE));
    return t;
  }();
  return table;
}

// Sine of a phase in cycles (0..1).
inline float SineAt(float phase) {
  const auto& table = SineTable();
  const float x = phase * SINE_TABLE_SIZE;
  // A phase of exactly 1.0 gives i = 2048, which the mask below turns into 0, with f = 0: the
  // start of the table again.
  const int i = static_cast<int>(x);
  const float f = x - static_cast<float>(i);
  return table[i & (SINE_TABLE_SIZE - 1)] + f * (table[(i & (SINE_TABLE_SIZE - 1)) + 1] - table[i & (SINE_TABLE_SIZE - 1)]);
}

// Phases here are never negative, so truncation wraps them (and costs no library call).
inline float Wrap(float phase) { return phase - static_cast<float>(static_cast<int>(phase)); }

// The band-limiting correction at a waveform's jump (polyBLEP), so saws and squares do not
// alias into a hiss at the low rate the game renders at.
inline float PolyBlep(float t, float dt) {
  // t is the phase and dt its advance per sample. The correction climbs from 0 to 1 in the last
  // sample before the wrap and from -1 back to 0 in the first one after it. A saw near 1 before
  // the wrap and near -1 after it is thus drawn to 0 from both sides.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

struct Noise {
  uint32_t state;
  // This generator would stay at 0 forever from a zero state, so seed 0 gets a fixed start. The
  // odd multiplier keeps every other seed non-zero.
  explicit Noise(uint32_t seed) : state(seed ? seed * 2654435761u : 0x9E3779B9u) {}
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(static_cast<int32_t>(state)) * (1.0f / 2147483648.0f);
  }
};

// State-variable filter in the trapezoidal form: stable under fast cutoff sweeps.
struct Filter {
  SynthVoice::FilterType type = SynthVoice::FilterType::None;
  // ic1 and ic2 are the filter's memory from sample to sample. Set leaves them alone, so the
  // cutoff can move in mid-voice without a restart.
  float ic1 = 0.0f, ic2 = 0.0f, a1 = 0.0f, a2 = 0.0f, a3 = 0.0f, k = 1.414f;
  void Set(float cutoff, float q, int rate) {
    // The tangent below runs away as the cutoff nears half the rate, so the cutoff stops at 0.45
    // of the rate: at 22050 Hz, the default of 20000 Hz becomes 9922.5 Hz.
    const float nyquist = 0.45f * static_cast<float>(rate);
    const float fc = std::clamp(cutoff, 10.0f, nyquist);
    const float g = std::tan(static_cast<float>(3.141592653589793) * fc / static_cast<float>(rate));
    k = 1.0f / std::max(0.1f, q);
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  float Process(float v0) {
    const float v3 = v0 - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    switch (type) {
      case SynthVoice::FilterType::LowPass: return v2;
      case SynthVoice::FilterType::HighPass: return v0 - k * v1 - v2;
      case SynthVoice::FilterType::BandPass: return v1;
      default: return v0;
    }
  }
};

// The voice's level over its life, with the segment bounds worked out once per voice.
struct Envelope {
  // Times are in seconds from the voice's start. The reciprocals spare the sample loop its
  // divisions. They are 0 for a segment without length, which is then never entered.
  float attack, decayEnd, sustain, releaseStart, curve;
  float perAttack, perDecay, perRelease, from = 0.0f;
  explicit Envelope(const SynthVoice& v)
      : attack(v.attack), decayEnd(v.attack + v.decay), sustain(v.sustain),
        releaseStart(v.release > 0.0f ? std::max(0.0f, v.length - v.release) : 1e30f), curve(v.curve),
        perAttack(v.attack > 0.0f ? 1.0f / v.attack : 0.0f), perDecay(v.decay > 0.0f ? 1.0f / v.decay : 0.0f),
        perRelease(v.release > 0.0f ? 1.0f / v.release : 0.0f) {
    // A short note may still be rising or falling where its release begins.
    from = Plain(releaseStart);
  }
  float Plain(float t) const {
    if (t < attack) return t * perAttack;
    if (t < decayEnd) return 1.0f + (sustain - 1.0f) * ((t - attack) * perDecay);
    return sustain;
  }
  float operator()(float t) const {
    // With attack 0.1, length 0.15 and release 0.1, the release starts at 0.05, where the level is
    // only 0.5, and falls from there to 0 at 0.15. Without a release, releaseStart is 1e30 and the
    // level stays at sustain.
    const float level = t >= releaseStart ? from * std::max(0.0f, 1.0f - (t - releaseStart) * perRelease) : Plain(t);
    if (curve == 1.0f) return level;
    if (curve == 2.0f) return level * level;
    return std::pow(level, curve);
  }
};

// `step` is the phase advance per sample and sets how wide the jump correction is. `noise` and
// `brown` carry state between calls, so with detune on, both oscillators draw in turn from one
// noise stream.
template <SynthVoice::Wave wave>
inline float Oscillator(float phase, float step, float duty, Noise& noise, float& brown) {
  switch (wave) {
    case SynthVoice::Wave::Sine: return SineAt(phase);
    case SynthVoice::Wave::Square: {
      // A square has two jumps, a rise at phase 0 and a fall at duty. Shifting the phase by 1 -
      // duty moves the fall to 0 for PolyBlep: with duty 0.25, phase 0.25 becomes 1.0 and wraps to
      // 0.
      float s = phase < duty ? 1.0f : -1.0f;
      s += PolyBlep(phase, step);
      s -= PolyBlep(Wrap(phase + 1.0f - duty), step);
      return s;
    }
    case SynthVoice::Wave::Triangle: return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    case SynthVoice::Wave::Saw: return 2.0f * phase - 1.0f - PolyBlep(phase, step);
    case SynthVoice::Wave::Noise: return noise.Next();
    case SynthVoice::Wave::Brown: {
      // A leaky sum of noise: the factor 0.985 keeps pulling it towards 0, so it cannot drift
      // away. It is still bounded only by about 2.6, hence the clamp after scaling.
      brown = (brown + 0.04f * noise.Next()) * 0.985f;
      return std::clamp(brown * 4.0f, -1.0f, 1.0f);
    }
  }
  return 0.0f;
}

// Adds the voice into `out` from its start; what falls past the end of `out` is left out.
// One loop per waveform, so the sample loop carries no switch.
template <SynthVoice::Wave wave>
void RenderWave(const SynthVoice& v, std::vector<float>& out, int rate) {
  // Written as a negation so that a NaN length is turned away too.
  if (!(v.length > 0.0f) || v.gain == 0.0f) return;
  const long first = std::lround(static_cast<double>(v.start) * rate);
  const long count = std::lround(static_cast<double>(v.length) * rate);
  if (first < 0 || first >= static_cast<long>(out.size())) return;
  // Only the loop is cut short. `count` keeps the full length, so a clipped voice sweeps at the
  // same pace as a whole one.
  const long last = std::min<long>(static_cast<long>(out.size()), first + count);
  const float dt = 1.0f / static_cast<float>(rate);

  Noise noise(v.seed);
  float brown = 0.0f;
  Filter filter;
  filter.type = v.filter;
  const bool filtered = v.filter != SynthVoice::FilterType::None;
  const bool cutoffSweeps = filtered && v.cutoffEnd > 0.0f && v.cutoffEnd != v.cutoff;
  const float cutoffRatio = cutoffSweeps ? v.cutoffEnd / v.cutoff : 1.0f;
  if (filtered) filter.Set(v.cutoff, v.resonance, rate);

  const bool sweeps = v.frequencyEnd > 0.0f && v.frequencyEnd != v.frequency;
  std::vector<float> arpeggio;
  arpeggio.reserve(v.arpeggio.size());
  for (float semitones : v.arpeggio) arpeggio.push_back(Synth::Transpose(1.0f, semitones));
  const float detuneRatio = v.detune != 0.0f ? std::pow(2.0f, v.detune / 1200.0f) : 1.0f;
  const float vibratoRatio = v.vibratoDepth != 0.0f ? Synth::Transpose(1.0f, v.vibratoDepth) - 1.0f : 0.0f;

  // The sweep moves by a constant factor (or amount) per sample.
  const double sweepFactor =
      sweeps && v.sweep == SynthVoice::Sweep::Exponential
          ? std::exp(std::log(static_cast<double>(v.frequencyEnd) / v.frequency) / static_cast<double>(count))
          : 1.0;
  const double sweepStep = sweeps && v.sweep == SynthVoice::Sweep::Linear
                               ? (static_cast<double>(v.frequencyEnd) - v.frequency) / static_cast<double>(count)
                               : 0.0;
  // Kept in double because the sweep is applied step by step, and rounding errors would add up
  // over thousands of samples.
  double swept = v.frequency;

  const Envelope envelope(v);
  const float perArpeggioStep = 1.0f / std::max(v.arpeggioStep, 0.001f);
  const float invLength = 1.0f / v.length;
  // The detuned oscillator starts a quarter cycle off, so the pair does not begin in step.
  float phase = 0.0f, phase2 = 0.25f;
  for (long i = first; i < last; ++i) {
    const float t = static_cast<float>(i - first) * dt;
    float f = static_cast<float>(swept);
    swept = swept * sweepFactor + sweepStep;
    // With steps {0, 4, 7} of 0.05 s, t = 0.12 gives index 2 (+7 semitones) and t = 0.16 gives 3 %
    // 3 = 0, the first again.
    if (!arpeggio.empty()) f *= arpeggio[static_cast<size_t>(t * perArpeggioStep) % arpeggio.size()];
    if (vibratoRatio != 0.0f) f *= 1.0f + vibratoRatio * SineAt(Wrap(v.vibratoRate * t));
    const float step = f * dt;
    float s = Oscillator<wave>(phase, step, v.duty, noise, brown);
    if (detuneRatio != 1.0f) {
      s = 0.5f * (s + Oscillator<wave>(phase2, step * detuneRatio, v.duty, noise, brown));
      phase2 = Wrap(phase2 + step * detuneRatio);
    }
    phase = Wrap(phase + step);
    if (filtered) {
      // A new cutoff costs a power and a tangent, so it is set once every 32 samples. It moves by
      // ratio: from 8000 to 500 Hz, the halfway point is 8000 * sqrt(0.0625) = 2000 Hz.
      if (cutoffSweeps && ((i - first) & 31) == 0) filter.Set(v.cutoff * std::pow(cutoffRatio, t * invLength), v.resonance, rate);
      s = filter.Process(s);
    }
    float level = envelope(t) * v.gain;
    // Tremolo only lowers the level: a depth of 0.4 swings it between 0.6 and 1 times its value.
    if (v.tremoloDepth > 0.0f) level *= 1.0f - v.tremoloDepth * 0.5f * (1.0f + SineAt(Wrap(v.tremoloRate * t)));
    out[static_cast<size_t>(i)] += s * level;
  }
}

void RenderVoice(const SynthVoice& v, std::vector<float>& out, int rate) {
  switch (v.wave) {
    case SynthVoice::Wave::Sine: return RenderWave<SynthVoice::Wave::Sine>(v, out, rate);
    case SynthVoice::Wave::Square: return RenderWave<SynthVoice::Wave::Square>(v, out, rate);
    case SynthVoice::Wave::Triangle: return RenderWave<SynthVoice::Wave::Triangle>(v, out, rate);
    case SynthVoice::Wave::Saw: return RenderWave<SynthVoice::Wave::Saw>(v, out, rate);
    case SynthVoice::Wave::Noise: return RenderWave<SynthVoice::Wave::Noise>(v, out, rate);
    case SynthVoice::Wave::Brown: return RenderWave<SynthVoice::Wave::Brown>(v, out, rate);
  }
}

std::vector<std::string> Steps(const std::string& bar) {
  std::vector<std::string> steps;
  std::istringstream in(bar);
  std::string token;
  while (in >> token) steps.push_back(token);
  return steps;
}

// One bar of a track, from its own start, ringing on into `out`'s tail.
void RenderBar(const SynthTrack& track, const std::string& bar, float barSeconds, std::vector<float>& out, int rate) {
  const std::vector<std::string> steps = Steps(bar);
  if (steps.empty()) return;
  // The number of steps written in the bar sets their length: in a 2 s bar, 16 steps last 0.125 s
  // each and 8 steps 0.25 s.
  const float stepSeconds = barSeconds / static_cast<float>(steps.size());
  for (size_t s = 0; s < steps.size(); ++s) {
    const std::string& token = steps[s];
    // Holds are counted by the note before them, further down. One that opens a bar has no note to
    // extend, since bars are rendered apart, and acts as a rest.
    if (token == "." || token == "-") continue;
    SynthVoice voice;
    bool found = false;
    // The kit is searched first, so an entry named like a note hides that note. A drum keeps its
    // own pitch and length; holds after it change nothing.
    for (const auto& [letter, drum] : track.kit) {
      if (letter == token) {
        voice = drum;
        found = true;
        break;
      }
    }
    if (!found) {
      float frequency;
      if (!Synth::NoteFrequency(token, frequency)) continue;
      voice = track.instrument;
      // The end of a sweep moves with the note: an instrument going from 440 to 220 Hz, played at
      // 880, ends at 440.
      const float ratio = frequency / voice.frequency;
      voice.frequency = frequency;
      if (voice.frequencyEnd > 0.0f) voice.frequencyEnd *= ratio;
      size_t held = 1;
      while (s + held < steps.size() && steps[s + held] == "-") ++held;
      // The release is added on top, so it begins just as the held steps end: three steps of 0.125
      // s and a release of 0.05 s make 0.425 s.
      voice.length = stepSeconds * static_cast<float>(held) + voice.release;
    }
    voice.start += stepSeconds * static_cast<float>(s);
    voice.gain *= track.gain;
    // Shifts the noise seed by step, so repeated hits in a bar are not identical copies.
    voice.seed += static_cast<uint32_t>(s * 131);
    RenderVoice(voice, out, rate);
  }
}

void RenderMusic(const SynthMusic& music, std::vector<float>& out, int rate) {
  const float barSeconds = 60.0f / music.bpm * static_cast<float>(music.beatsPerBar);
  const size_t barSamples = static_cast<size_t>(std::lround(static_cast<double>(barSeconds) * rate));
  const size_t tailSamples = static_cast<size_t>(MUSIC_TAIL_SECONDS * static_cast<float>(rate));
  std::vector<float> bar;
  for (const SynthTrack& track : music.tracks) {
    if (track.bars.empty()) continue;
    // A bar that comes back sounds the same each time: it is rendered once and laid down at
    // every place it is played.
    for (size_t pattern = 0; pattern < track.bars.size() && pattern < static_cast<size_t>(music.bars); ++pattern) {
      bar.assign(barSamples + tailSamples, 0.0f);
      RenderBar(track, track.bars[pattern], barSeconds, bar, rate);
      for (size_t at = pattern; at < static_cast<size_t>(music.bars); at += track.bars.size()) {
        // Worked out afresh from the bar number, as adding up a rounded bar length would let later
        // bars drift off the beat.
        const size_t offset = static_cast<size_t>(std::lround(static_cast<double>(barSeconds) * rate * static_cast<double>(at)));
        const size_t n = std::min(bar.size(), out.size() > offset ? out.size() - offset : 0);
        for (size_t i = 0; i < n; ++i) out[offset + i] += bar[i];
      }
    }
  }
}

}  // namespace

float Synth::Transpose(float frequency, float semitones) { return frequency * std::pow(2.0f, semitones / 12.0f); }

// Reads a letter, an optional # or b, and an octave that must use up the rest of the text.
// `frequency` is written only on success.
bool Synth::NoteFrequency(const std::string& note, float& frequency) {
  if (note.size() < 2) return false;
  static const int offsets[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
  if (letter < 'A' || letter > 'G') return false;
  int semitone = offsets[letter - 'A'];
  size_t i = 1;
  if (note[i] == '#') {
    ++semitone;
    ++i;
  } else if (note[i] == 'b') {
    --semitone;
    ++i;
  }
  if (i >= note.size()) return false;
  int octave = 0;
  size_t used = 0;
  try {
    octave = std::stoi(note.substr(i), &used);
  } catch (...) {
    return false;
  }
  if (i + used != note.size()) return false;
  // A4 comes out as (4 + 1) * 12 + 9 = 69, the reference below. An accidental may cross the
  // octave: Cb4 is 59, the same as B3.
  const int midi = (octave + 1) * 12 + semitone;
  frequency = 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
  return true;
}

std::vector<float> Synth::Render(const SynthRecipe& recipe, int sampleRate) {
  const int rate = sampleRate > 0 ? sampleRate : DEFAULT_SAMPLE_RATE;
  const float seconds = recipe.isMusic ? recipe.music.Seconds() : recipe.length;
  const size_t length = static_cast<size_t>(std::max(0L, std::lround(static_cast<double>(seconds) * rate)));
  if (length == 0) return {};
  // At 22050 Hz the crossfade is 1764 samples, but at most a quarter of the clip: a 0.2 s loop of
  // 4410 samples gets 1102.
  const size_t crossfade =
      recipe.loop && !recipe.isMusic
          ? std::min(length / 4, static_cast<size_t>(LOOP_CROSSFADE_SECONDS * static_cast<float>(rate)))
          : 0;
  const size_t tail = recipe.isMusic ? static_cast<size_t>(MUSIC_TAIL_SECONDS * static_cast<float>(rate)) : crossfade;
  std::vector<float> out(length + tail, 0.0f);

  if (recipe.isMusic) {
    RenderMusic(recipe.music, out, rate);
  } else {
    for (SynthVoice voice : recipe.voices) {
      if (recipe.loop) {
        // A voice that lasts the loop runs on through the crossfade, and a steady tone gets a
        // whole number of cycles, so the wrap lands in phase.
        if (voice.start + voice.length >= recipe.length - 1e-4f) {
          // Without a release the level holds through the extra part; a fade there would be heard
          // as a dip at the wrap.
          voice.length += static_cast<float>(crossfade) / rate;
          voice.release = 0.0f;
        }
        // For a 0.5 s loop, 440.3 Hz makes 220.15 cycles, rounded to 220, so the tone becomes 440
        // Hz. At least one cycle is kept.
        if (voice.frequencyEnd <= 0.0f && voice.arpeggio.empty() && voice.vibratoDepth == 0.0f)
          voice.frequency = std::max(1.0f, std::round(voice.frequency * recipe.length)) / recipe.length;
      }
      RenderVoice(voice, out, rate);
    }
  }

  // The modulo matters for pieces shorter than the 2 s tail, which then wraps over them more than
  // once.
  if (recipe.isMusic) {
    // What rings past the last bar is heard again over the first when the piece loops.
    for (size_t i = 0; i < tail; ++i) out[i % length] += out[length + i];
  } else if (crossfade > 0) {
    // The start fades in under the tail that continues the end: sample 0 follows the last one.
    for (size_t i = 0; i < crossfade; ++i) {
      const float w = static_cast<float>(i) / static_cast<float>(crossfade);
      out[i] = out[i] * w + out[length + i] * (1.0f - w);
    }
  }
  out.resize(length);

  // The peak is measured after folding, since folding changes the levels. Quiet clips are raised
  // as well as loud ones lowered: -3 dB puts the loudest sample at about 0.708. A silent clip is
  // left as it is, which avoids dividing by 0.
  float peak = 0.0f;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  if (peak > 0.0f) {
    const float scale = std::pow(10.0f, recipe.peakDecibels / 20.0f) / peak;
    for (float& s : out) s *= scale;
  }
  return out;
}

}  // namespace velora
