/*
 * Builds synthesiser recipes from JSON and checks them on the way. ReadClips leads to ReadRecipe,
 * which reads either a piece through ReadMusic or a list of voices, and both end in ReadVoice.
 * Each reader hands down a path that grows with every level, so Fail can name the exact field.
 * Optional fields fall back to the value already in the struct being filled, which is how defaults
 * and named instruments show through. The first error throws, so a caller gets a complete result
 * or none.
 */
#include "engine/audio/synth_reader.hpp"

#include <cmath>

namespace velora {
namespace {

std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }

// Looks the text up in `names`. A missing key gives the fallback, but a value that is not a
// string, or not in the table, is an error that lists the accepted names. No return follows Fail
// because it never returns.
template <typename Enum, size_t N>
Enum ReadEnum(const SynthReader& reader, const nlohmann::json& json, const char* key, const std::string& path,
              const std::pair<const char*, Enum> (&names)[N], Enum fallback) {
  const auto it = json.find(key);
  if (it == json.end()) return fallback;
  if (it->is_string())
    for (const auto& [name, value] : names)
      if (*it == name) return value;
  std::string known;
  for (const auto& entry : names) known += std::string(known.empty() ? "" : ", ") + entry.first;
  reader.Fail(Join(path, key), "should be one of " + known);
}

// These tables serve both the lookup and the error text in ReadEnum, so a new name needs adding
// only here.
constexpr std::pair<const char*, SynthVoice::Wave> WAVES[] = {
    {"sine", SynthVoice::Wave::Sine},         {"square", SynthVoice::Wave::Square},
    {"triangle", SynthVoice::Wave::Triangle}, {"saw", SynthVoice::Wave::Saw},
    {"noise", SynthVoice::Wave::Noise},       {"brown", SynthVoice::Wave::Brown},
};
constexpr std::pair<const char*, SynthVoice::Sweep> SWEEPS[] = {
    {"exponential", SynthVoice::Sweep::Exponential}, {"linear", SynthVoice::Sweep::Linear}};
constexpr std::pair<const char*, SynthVoice::FilterType> FILTERS[] = {
    {"none", SynthVoice::FilterType::None},
    {"lowpass", SynthVoice::FilterType::LowPass},
    {"highpass", SynthVoice::FilterType::HighPass},
    {"bandpass", SynthVoice::FilterType::BandPass},
};

}  // namespace

// `message` carries on the sentence after the field name, as in "field 'music.bpm' should be
// between 20 and 400". Callers rely on this not returning: right after a failed check they use the
// value as if it had passed.
void SynthReader::Fail(const std::string& path, const std::string& message) const {
  throw SynthReadError(file_ + ": field '" + path + "' " + message);
}

// Only a missing key gives the fallback; a null or a quoted number is an error.
float SynthReader::Float(const Json& json, const char* key, const std::string& path, float fallback) const {
  const auto it = json.find(key);
  if (it == json.end()) return fallback;
  if (!it->is_number() || !std::isfinite(it->get<double>())) Fail(Join(path, key), "should be a number");
  return it->get<float>();
}

float SynthReader::Frequency(const Json& json, const char* noteKey, const char* hzKey, const std::string& path,
                             float fallback) const {
  // A note name wins over a value in Hz, which is then not even looked at. Zero Hz is let through
  // here because it means "no sweep" for an end frequency; ReadVoice rejects it for the pitch of a
  // tone.
  const auto note = json.find(noteKey);
  if (note != json.end()) {
    float hz = 0.0f;
    if (!note->is_string() || !Synth::NoteFrequency(note->get<std::string>(), hz))
      Fail(Join(path, noteKey), "should be a note name such as \"C5\" or \"F#3\"");
    return hz;
  }
  const float hz = Float(json, hzKey, path, fallback);
  if (hz < 0.0f) Fail(Join(path, hzKey), "should not be negative");
  return hz;
}

SynthVoice SynthReader::ReadVoice(const Json& json, const std::string& path) const {
  if (!json.is_object()) Fail(path, "should be an object (a voice)");
  SynthVoice v;
  // Must come before the other fields: the instrument replaces the whole voice, and the keys read
  // afterwards override it one at a time.
  if (const auto use = json.find("use"); use != json.end()) {
    const auto found = use->is_string() && instruments_ ? instruments_->find(use->get<std::string>())
                                                        : Instruments::const_iterator{};
    // The order of these tests matters: `found` is a real position in the map only when the first
    // two have passed.
    if (!use->is_string() || !instruments_ || found == instruments_->end())
      Fail(Join(path, "use"), "should name an instrument of the bank");
    v = found->second;
  }
  v.wave = ReadEnum(*this, json, "wave", path, WAVES, v.wave);
  v.start = Float(json, "start", path, v.start);
  v.length = Float(json, "length", path, v.length);
  v.frequency = Frequency(json, "note", "frequency", path, v.frequency);
  // The end pitch is absolute and does not follow a changed start: with an instrument sweeping
  // from 440 to 220 Hz, a voice that sets only "note" to A5 sweeps from 880 to 220.
  v.frequencyEnd = Frequency(json, "noteEnd", "frequencyEnd", path, v.frequencyEnd);
  v.sweep = ReadEnum(*this, json, "sweep", path, SWEEPS, v.sweep);
  v.gain = Float(json, "gain", path, v.gain);
  v.duty = Float(json, "duty", path, v.duty);
  v.attack = Float(json, "attack", path, v.attack);
  v.decay = Float(json, "decay", path, v.decay);
  v.sustain = Float(json, "sustain", path, v.sustain);
  v.release = Float(json, "release", path, v.release);
  v.curve = Float(json, "curve", path, v.curve);
  v.filter = ReadEnum(*this, json, "filter", path, FILTERS, v.filter);
  v.cutoff = Float(json, "cutoff", path, v.cutoff);
  v.cutoffEnd = Float(json, "cutoffEnd", path, v.cutoffEnd);
  v.resonance = Float(json, "resonance", path, v.resonance);
  v.vibratoRate = Float(json, "vibratoRate", path, v.vibratoRate);
  v.vibratoDepth = Float(json, "vibratoDepth", path, v.vibratoDepth);
  v.tremoloRate = Float(json, "tremoloRate", path, v.tremoloRate);
  v.tremoloDepth = Float(json, "tremoloDepth", path, v.tremoloDepth);
  v.arpeggioStep = Float(json, "arpeggioStep", path, v.arpeggioStep);
  v.detune = Float(json, "detune", path, v.detune);
  v.seed = static_cast<uint32_t>(Float(json, "seed", path, static_cast<float>(v.seed)));
  if (const auto arp = json.find("arpeggio"); arp != json.end()) {
    if (!arp->is_array()) Fail(Join(path, "arpeggio"), "should be a list of semitone steps");
    // A given list replaces the instrument's steps instead of adding to them, so an empty list
    // switches the arpeggio off.
    v.arpeggio.clear();
    for (size_t i = 0; i < arp->size(); ++i) {
      if (!(*arp)[i].is_number()) Fail(Join(path, "arpeggio[" + std::to_string(i) + "]"), "should be a number");
      v.arpeggio.push_back((*arp)[i].get<float>());
    }
  }
  // The checks run on the finished voice, so they cover values taken from an instrument as well as
  // those written here.
  if (v.length < 0.0f) Fail(Join(path, "length"), "should not be negative");
  if (v.start < 0.0f) Fail(Join(path, "start"), "should not be negative");
  if (v.attack < 0.0f || v.decay < 0.0f || v.release < 0.0f) Fail(path, "has a negative envelope time");
  if (v.sustain < 0.0f || v.sustain > 1.0f) Fail(Join(path, "sustain"), "should be between 0 and 1");
  // Both ends are excluded: a square wave with duty 0 or 1 would have no second half.
  if (v.duty <= 0.0f || v.duty >= 1.0f) Fail(Join(path, "duty"), "should be between 0 and 1");
  // An exponent of 0 would make the envelope 1 throughout, and a negative one would blow up where
  // the level nears 0.
  if (v.curve <= 0.0f) Fail(Join(path, "curve"), "should be above 0");
  // The renderer divides by the cutoff to get the ratio of a sweep.
  if (v.filter != SynthVoice::FilterType::None && v.cutoff <= 0.0f) Fail(Join(path, "cutoff"), "should be above 0");
  // Pitch is a divisor too, for exponential sweeps and for tuning an instrument to a note. The
  // noise waves make no use of it in their sound, so they may leave it at 0.
  if (v.wave != SynthVoice::Wave::Noise && v.wave != SynthVoice::Wave::Brown && v.frequency <= 0.0f)
    Fail(Join(path, "frequency"), "should be above 0 for a tone");
  return v;
}

SynthMusic SynthReader::ReadMusic(const Json& json, const std::string& path) const {
  if (!json.is_object()) Fail(path, "should be an object (a piece of music)");
  SynthMusic m;
  m.bpm = Float(json, "bpm", path, m.bpm);
  // Fractions are dropped before the range check: 8.9 bars become 8, and 0.5 becomes 0 and is
  // refused.
  m.bars = static_cast<int>(Float(json, "bars", path, static_cast<float>(m.bars)));
  m.beatsPerBar = static_cast<int>(Float(json, "beatsPerBar", path, static_cast<float>(m.beatsPerBar)));
  if (m.bpm < 20.0f || m.bpm > 400.0f) Fail(Join(path, "bpm"), "should be between 20 and 400");
  if (m.bars < 1 || m.bars > 64) Fail(Join(path, "bars"), "should be between 1 and 64");
  if (m.beatsPerBar < 1) Fail(Join(path, "beatsPerBar"), "should be at least 1");
  const auto tracks = json.find("tracks");
  if (tracks == json.end() || !tracks->is_array() || tracks->empty()) Fail(Join(path, "tracks"), "should be a list of tracks");
  for (size_t t = 0; t < tracks->size(); ++t) {
    const Json& tj = (*tracks)[t];
    const std::string tp = Join(path, "tracks[" + std::to_string(t) + "]");
    if (!tj.is_object()) Fail(tp, "should be an object (a track)");
    SynthTrack track;
    track.gain = Float(tj, "gain", tp, track.gain);
    // Without an "instrument", the track's notes play the default voice, a plain sine.
    if (const auto inst = tj.find("instrument"); inst != tj.end()) track.instrument = ReadVoice(*inst, Join(tp, "instrument"));
    // The kit has to be read before the bars, whose steps are checked against its names.
    if (const auto kit = tj.find("kit"); kit != tj.end()) {
      if (!kit->is_object()) Fail(Join(tp, "kit"), "should be an object of letter -> voice");
      for (auto it = kit->begin(); it != kit->end(); ++it)
        track.kit.emplace_back(it.key(), ReadVoice(it.value(), Join(tp, "kit." + it.key())));
    }
    const auto bars = tj.find("bars");
    if (bars == tj.end() || !bars->is_array() || bars->empty()) Fail(Join(tp, "bars"), "should be a list of bar strings");
    for (size_t b = 0; b < bars->size(); ++b) {
      const std::string bp = Join(tp, "bars[" + std::to_string(b) + "]");
      if (!(*bars)[b].is_string()) Fail(bp, "should be a string of steps");
      const std::string bar = (*bars)[b].get<std::string>();
      // Every step must be a rest, a hold, a kit letter or a note, so a typo is found here.
      size_t start = 0;
      // Cuts the bar at spaces only. Trailing spaces leave start equal to end and yield no step,
      // and an empty bar passes and renders as silence.
      while (start < bar.size()) {
        while (start < bar.size() && bar[start] == ' ') ++start;
        size_t end = start;
        while (end < bar.size() && bar[end] != ' ') ++end;
        if (end > start) {
          const std::string step = bar.substr(start, end - start);
          float hz;
          bool known = step == "." || step == "-" || Synth::NoteFrequency(step, hz);
          for (const auto& entry : track.kit) known = known || entry.first == step;
          if (!known) Fail(bp, "has the step \"" + step + "\", which is no note, rest, hold or kit letter");
        }
        start = end;
      }
      // The text is stored as written; the renderer splits it into steps again.
      track.bars.push_back(bar);
    }
    m.tracks.push_back(std::move(track));
  }
  return m;
}

// Reads a piece of music or a set of voices; if "music" is present, "voices" is ignored.
SynthRecipe SynthReader::ReadRecipe(const Json& json, const std::string& path) const {
  if (!json.is_object()) Fail(path, "should be an object (a recipe)");
  SynthRecipe r;
  r.length = Float(json, "length", path, r.length);
  r.peakDecibels = Float(json, "peak", path, r.peakDecibels);
  if (const auto loop = json.find("loop"); loop != json.end()) {
    if (!loop->is_boolean()) Fail(Join(path, "loop"), "should be true or false");
    r.loop = loop->get<bool>();
  }
  // Above 0 dB, the loudest sample would be scaled past 1.
  if (r.peakDecibels > 0.0f) Fail(Join(path, "peak"), "should be at most 0 dBFS");
  if (const auto music = json.find("music"); music != json.end()) {
    r.isMusic = true;
    r.music = ReadMusic(*music, Join(path, "music"));
    // The bars decide the length, whatever "length" said: 8 bars of 4 beats at 120 bpm last 16 s.
    // The 30-second limit below is for voice recipes only, as music returns before it.
    r.length = r.music.Seconds();
    r.loop = true;
    return r;
  }
  // Besides the limit, this keeps 0 out of the renderer, which divides by the length when it tunes
  // a loop.
  if (!(r.length > 0.0f) || r.length > 30.0f) Fail(Join(path, "length"), "should be between 0 and 30 seconds");
  const auto voices = json.find("voices");
  if (voices == json.end() || !voices->is_array() || voices->empty()) Fail(Join(path, "voices"), "should be a list of voices");
  for (size_t i = 0; i < voices->size(); ++i)
    r.voices.push_back(ReadVoice((*voices)[i], Join(path, "voices[" + std::to_string(i) + "]")));
  return r;
}

// "clips" takes precedence over "recipe". With "variants", the result holds one clip per variant
// and not the base itself, so three variants give three clips; an empty variant {} is the base
// with another noise seed.
std::vector<SynthRecipe> SynthReader::ReadClips(const Json& group, const std::string& path) const {
  std::vector<SynthRecipe> clips;
  if (const auto list = group.find("clips"); list != group.end()) {
    if (!list->is_array() || list->empty()) Fail(Join(path, "clips"), "should be a list of recipes");
    for (size_t i = 0; i < list->size(); ++i) clips.push_back(ReadRecipe((*list)[i], Join(path, "clips[" + std::to_string(i) + "]")));
    return clips;
  }
  const auto recipe = group.find("recipe");
  if (recipe == group.end()) Fail(path, "needs \"clips\" or a \"recipe\"");
  const SynthRecipe base = ReadRecipe(*recipe, Join(path, "recipe"));
  const auto variants = group.find("variants");
  if (variants == group.end()) return {base};
  if (!variants->is_array() || variants->empty()) Fail(Join(path, "variants"), "should be a list of variants");
  for (size_t i = 0; i < variants->size(); ++i) {
    const std::string vp = Join(path, "variants[" + std::to_string(i) + "]");
    const Json& vj = (*variants)[i];
    if (!vj.is_object()) Fail(vp, "should be an object (transpose, seed, speed)");
    const float transpose = Float(vj, "transpose", vp, 0.0f);
    const float speed = Float(vj, "speed", vp, 1.0f);
    // The default seed is the variant's place in the list counted from 1, so variants differ in
    // their noise without being told to.
    const float seed = Float(vj, "seed", vp, static_cast<float>(i + 1));
    if (speed <= 0.1f || speed > 10.0f) Fail(Join(vp, "speed"), "should be between 0.1 and 10");
    SynthRecipe r = base;
    const float ratio = Synth::Transpose(1.0f, transpose);
    // A loop keeps its length and timing at any speed; only its pitch and noise vary. Otherwise
    // speed 2 halves the clip and every time within its voices, so the envelope keeps its shape.
    if (!r.loop) r.length /= speed;
    for (SynthVoice& v : r.voices) {
      v.frequency *= ratio;
      // An end frequency of 0 stays 0, so a voice without a sweep does not gain one.
      v.frequencyEnd *= ratio;
      // Multiplying first keeps the voices of a clip apart: for variant seed 3, voice seeds 1 and
      // 2 become 7922 and 15841. Overflow simply wraps, as the type is unsigned.
      v.seed = v.seed * 7919u + static_cast<uint32_t>(seed);
      if (!r.loop) {
        v.start /= speed;
        v.length /= speed;
        v.attack /= speed;
        v.decay /= speed;
        v.release /= speed;
        v.arpeggioStep /= speed;
      }
    }
    clips.push_back(std::move(r));
  }
  return clips;
}

// Entries are collected in a local map, while "use" looks in the map given to the constructor, so
// an entry cannot build on another one read in the same call.
SynthReader::Instruments SynthReader::ReadInstruments(const Json& json, const std::string& path) const {
  Instruments out;
  if (!json.is_object()) Fail(path, "should be an object of named voices");
  for (auto it = json.begin(); it != json.end(); ++it) out[it.key()] = ReadVoice(it.value(), Join(path, it.key()));
  return out;
}

}  // namespace velora
