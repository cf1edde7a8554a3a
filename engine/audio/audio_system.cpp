/*
 * Drives the sources and decides which sounds the backend gets. Sources enter the list through
 * Track; Update moves each one on, removes those that are neither sounding nor paused, and then,
 * for a backend that is heard, gathers candidates, keeps the best within the voice budget and
 * submits them. The work lists are members that are cleared and refilled, so their memory is
 * reused from frame to frame.
 */
#include "engine/audio/audio_system.hpp"

#include <algorithm>

#include "engine/audio/audio_source.hpp"

namespace velora {
namespace {

// Installed whenever no other backend is, so backend_ can be used without a null check.
class SilentBackend final : public AudioBackend {
 public:
  bool silent() const override { return true; }
  void Submit(const AudioVoice*, int) override {}
};

// Room made once, so a race of one-shots and loops never grows the lists.
constexpr size_t INITIAL_SOURCES = 512;

}  // namespace

AudioSystem& AudioSystem::Get() {
  static AudioSystem system;
  return system;
}

AudioSystem::AudioSystem() : backend_(std::make_unique<SilentBackend>()) {
  tracked_.reserve(INITIAL_SOURCES);
  candidates_.reserve(INITIAL_SOURCES);
  voices_.reserve(MAX_VOICES);
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  voices_.clear();
  // The empty list makes the old backend stop its plays before it is replaced.
  backend_->Submit(nullptr, 0);
  backend_ = backend ? std::move(backend) : std::make_unique<SilentBackend>();
}

void AudioSystem::Track(AudioSource& source) {
  if (source.trackSlot_ >= 0) return;
  source.trackSlot_ = static_cast<int>(tracked_.size());
  tracked_.push_back(&source);
}

// Removes in constant time by moving the last entry into the gap, so the order of the list means
// nothing.
void AudioSystem::Untrack(AudioSource& source) {
  const int slot = source.trackSlot_;
  if (slot < 0) return;
  AudioSource* last = tracked_.back();
  tracked_[static_cast<size_t>(slot)] = last;
  last->trackSlot_ = slot;
  tracked_.pop_back();
  // Must come last: when the source is itself the last entry, the line above has just given it its
  // slot back.
  source.trackSlot_ = -1;
}

void AudioSystem::Update(float seconds) {
  // Walked from the end, so a source that went quiet can leave the list in its place.
  for (size_t i = tracked_.size(); i-- > 0;) {
    AudioSource& source = *tracked_[i];
    source.Advance(seconds);
    // The entry moved into this place comes from the tail, which this pass has already advanced,
    // so no source is skipped or moved twice. Paused sources stay listed.
    if (!source.IsSounding() && !source.isPaused()) Untrack(source);
  }
  if (backend_->silent()) {
    backend_->Advance(seconds);
    return;
  }
  ChooseVoices();
  backend_->Submit(voices_.data(), static_cast<int>(voices_.size()));
  backend_->Advance(seconds);
}

void AudioSystem::ChooseVoices() {
  candidates_.clear();
  // The inverse rotation turns world offsets into the listener's own frame.
  const Quat toListener = glm::inverse(listener.rotation);
  for (AudioSource* source : tracked_) {
    if (source->isPaused()) continue;
    const float gain = source->Gain(listener);
    // Written this way round so that a NaN gain is dropped too.
    if (!(gain > 0.0f)) continue;
    Vec3 direction(0.0f);
    if (source->positional()) {
      const Vec3 local = toListener * (source->position() - listener.position);
      const float distance = glm::length(local);
      // The result has the length of the blend, 0.5 for a half-positional sound. Right at the
      // listener there is no direction to divide out, so it stays zero.
      if (distance > 1e-4f) direction = local / distance * source->spatialBlend();
    }
    // One voice is reused for the clip and the one-shots; pitch and direction are common to them
    // and the rest is overwritten for each.
    AudioVoice voice;
    voice.pitch = source->pitch();
    voice.direction = direction;
    if (source->isPlaying() && source->clip()) {
      voice.clip = source->clip();
      voice.play = source->play_;
      voice.offset = source->time();
      voice.gain = gain;
      voice.loop = source->loop();
      candidates_.push_back({voice, source->priority()});
    }
    for (int s = 0; s < source->oneShotCount_; ++s) {
      const AudioSource::OneShot& shot = source->oneShots_[s];
      voice.clip = shot.clip;
      voice.play = shot.play;
      voice.offset = shot.time;
      voice.gain = gain * shot.volumeScale;
      voice.loop = false;
      if (voice.gain > 0.0f) candidates_.push_back({voice, source->priority()});
    }
  }
  const auto keeps = [](const Candidate& a, const Candidate& b) {
    if (a.priority != b.priority) return a.priority < b.priority;
    if (a.voice.gain != b.voice.gain) return a.voice.gain > b.voice.gain;
    // Play numbers come from one rising counter, so this settles equal priority and gain the same
    // way every time.
    return a.voice.play > b.voice.play;  // the newer play
  };
  const size_t budget = static_cast<size_t>(MAX_VOICES);
  yielded_ = candidates_.size() > budget ? static_cast<int>(candidates_.size() - budget) : 0;
  // Moves the best 32 to the front without sorting them, which is enough as backends match voices
  // by play number. With 40 candidates, 8 yield.
  if (candidates_.size() > budget)
    std::nth_element(candidates_.begin(), candidates_.begin() + static_cast<long>(budget), candidates_.end(), keeps);
  voices_.clear();
  for (size_t i = 0; i < candidates_.size() && i < budget; ++i) voices_.push_back(candidates_[i].voice);
}

}  // namespace velora
