#pragma once
// A small synthesiser for the sounds the game makes in code: each recipe is a few voices
// (oscillators or noise with an envelope, a pitch sweep, a filter sweep, an arpeggio, vibrato)
// laid over each other, or a piece of music (tracks of note patterns over bars, played by such
// voices). Rendering is plain arithmetic on one thread, deterministic for a recipe and a rate.
#include <cstdint>
#include <string>
#include <vector>

namespace velora {

struct SynthVoice {
  enum class Wave { Sine, Square, Triangle, Saw, Noise, Brown };
  enum class Sweep { Exponential, Linear };
  enum class FilterType { None, LowPass, HighPass, BandPass };

  Wave wave = Wave::Sine;
  float start = 0.0f;       // seconds into the clip
  float length = 0.2f;      // seconds from the start to the end of the release
  float frequency = 440.0f;
  float frequencyEnd = 0.0f;  // 0: no sweep
  Sweep sweep = Sweep::Exponential;
  float gain = 1.0f;
  float duty = 0.5f;          // square waves: the share of a cycle that is high
  // Envelope: rise over attack, fall to sustain over decay, hold, fall to 0 over release.
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float release = 0.05f;
  float curve = 1.0f;         // exponent on the envelope; above 1 gives a sharper, plucked fall
  FilterType filter = FilterType::None;
  float cutoff = 20000.0f;
  float cutoffEnd = 0.0f;     // 0: no sweep
  float resonance = 0.707f;   // filter Q
  float vibratoRate = 0.0f;   // Hz
  float vibratoDepth = 0.0f;  // semitones
  float tremoloRate = 0.0f;   // Hz: the level rises and falls
  float tremoloDepth = 0.0f;  // 0..1
  std::vector<float> arpeggio;  // semitone steps played in turn, each `arpeggioStep` long
  float arpeggioStep = 0.05f;
  float detune = 0.0f;          // cents: a second oscillator this far above, for width
  uint32_t seed = 1;            // noise
};

// One track of a piece: a bar list of space-separated steps. A step is a note name ("C4",
// "F#3", "Bb2"), "." for a rest or "-" to hold the note before; a drum track's steps are the
// letters of its kit. A track with fewer bars than the piece repeats them.
struct SynthTrack {
  SynthVoice instrument;                    // the voice each note plays (its frequency replaced)
  std::vector<std::pair<std::string, SynthVoice>> kit;  // drum tracks: letter -> voice
  std::vector<std::string> bars;
  float gain = 1.0f;
};

struct SynthMusic {
  float bpm = 120.0f;
  int bars = 8;
  int beatsPerBar = 4;
  int stepsPerBeat = 4;
  std::vector<SynthTrack> tracks;
  float StepSeconds() const { return 60.0f / bpm / static_cast<float>(stepsPerBeat); }
  float Seconds() const { return StepSeconds() * static_cast<float>(stepsPerBeat * beatsPerBar * bars); }
};

struct SynthRecipe {
  float length = 0.3f;   // seconds; for music, taken from the bars
  bool loop = false;     // the end runs on into the start without a click
  float peakDecibels = -3.0f;  // the loudest sample is brought to this level
  std::vector<SynthVoice> voices;
  bool isMusic = false;
  SynthMusic music;
};

class Synth {
 public:
  static constexpr int DEFAULT_SAMPLE_RATE = 22050;

  // Mono samples in -1..1. A looping recipe renders a short tail past its end and folds it
  // into the start, so the last sample runs on into the first.
  static std::vector<float> Render(const SynthRecipe& recipe, int sampleRate = DEFAULT_SAMPLE_RATE);

  // "A4" = 440 Hz; "C#5", "Db5", "C-1" ... False for anything else.
  static bool NoteFrequency(const std::string& note, float& frequency);
  static float Transpose(float frequency, float semitones);
};

}  // namespace velora
