// OpenAL Soft behind the engine's audio model: a fixed set of OpenAL sources as the voices,
// one buffer per clip, distances and mixing already folded into each voice's gain by the
// model, so OpenAL only pans, resamples for pitch, mixes and limits.
#include <AL/al.h>
#include <AL/alc.h>
// OpenAL Soft's extensions (loopback rendering, the output limiter); the browser's OpenAL has
// neither, so there the device opens plain and tests' loopback is not offered.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#define VELORA_OPENAL_SOFT 1
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/audio/openal_output.hpp"

namespace velora {
namespace {

constexpr int VOICES = AudioSystem::MAX_VOICES;

// Owns the device, the context, the fixed sources and the clip buffers, and frees them in Close. A
// voice holds its OpenAL source for as long as its play number keeps being submitted.
class OpenAlBackend final : public AudioBackend {
 public:
  ~OpenAlBackend() override { Close(); }

  bool OpenDevice(std::string& error) {
    device_ = alcOpenDevice(nullptr);
    if (!device_) {
      error = "no sound device";
      return false;
    }
#ifdef VELORA_OPENAL_SOFT
    // Twenty sounds at once must not clip: the mixer limits its output.
    const ALCint attributes[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
#else
    const ALCint attributes[] = {0};
#endif
    return MakeContext(attributes, error);
  }

  bool OpenLoopback(AudioRecording& recording, int sampleRate, std::string& error) {
#ifndef VELORA_OPENAL_SOFT
    (void)recording;
    (void)sampleRate;
    error = "this OpenAL has no loopback rendering";
    return false;
#else
    // The loopback calls belong to an extension, so they are looked up at run time and may be
    // absent.
    const auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !render_) {
      error = "OpenAL has no loopback rendering";
      return false;
    }
    device_ = open(nullptr);
    if (!device_) {
      error = "OpenAL could not open a loopback device";
      return false;
    }
    // Stereo float is the layout of AudioRecording's samples, so the renderer can write straight
    // into them. HRTF is off, which keeps the output to plain stereo panning.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
    if (!MakeContext(attributes, error)) return false;
    // Set only once the context stands, so a failed opening leaves the recording's earlier
    // contents alone.
    recording_ = &recording;
    sampleRate_ = sampleRate;
    recording.Begin(sampleRate);
    return true;
#endif
  }

  bool silent() const override { return false; }

  // Works in three passes: match voices to the sources already playing them, stop the sources no
  // longer wanted, then start the new voices. Stopping comes before starting so that a full set
  // can swap one play for another within a single call.
  void Submit(const AudioVoice* voices, int count) override {
    Current();
    bool used[VOICES] = {};
    int slotOf[VOICES];
    count = std::min(count, VOICES);
    for (int i = 0; i < count; ++i) {
      slotOf[i] = -1;
      for (int k = 0; k < VOICES; ++k) {
        if (!used[k] && playing_[k] == voices[i].play) {
          slotOf[i] = k;
          used[k] = true;
          break;
        }
      }
    }
    for (int k = 0; k < VOICES; ++k) {
      if (!used[k] && playing_[k] != 0) {
        // Stop has to come first, as OpenAL refuses to change the buffer of a playing source.
        alSourceStop(sources_[k]);
        alSourcei(sources_[k], AL_BUFFER, 0);
        playing_[k] = 0;
      }
    }
    for (int i = 0; i < count; ++i) {
      const AudioVoice& v = voices[i];
      if (slotOf[i] < 0) {
        const ALuint buffer = Buffer(*v.clip);
        // A clip without samples, or one whose upload failed, takes no source; the other voices go
        // on.
        if (buffer == 0) continue;
        int k = 0;
        while (k < VOICES && used[k]) ++k;
        if (k == VOICES) break;
        used[k] = true;
        slotOf[i] = k;
        // The source is set up completely before it plays, so its first samples already have the
        // right gain, pitch and place.
        const ALuint s = sources_[k];
        alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(s, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
        const float length = v.clip->length();
        float offset = v.offset;
        if (v.loop && length > 0.0f) offset = std::fmod(offset, length);
        Apply(s, v);
        // A sound that had yielded comes back in the middle: an offset of 1.5 in a 2 s clip starts
        // there. OpenAL rejects offsets past the end, so those are not passed on.
        if (offset > 0.0f && offset < length) alSourcef(s, AL_SEC_OFFSET, offset);
        alSourcePlay(s);
        playing_[k] = v.play;
      } else {
        // A known play gets fresh gain, pitch and direction only. Its position is left to OpenAL,
        // since setting it each frame would make the sound jump.
        Apply(sources_[slotOf[i]], v);
      }
    }
  }

  // Does nothing for a real device, which runs on its own clock. For a loopback it renders the
  // passed time with the voices submitted just before.
  void Advance(float seconds) override {
    if (!recording_ || !(seconds > 0.0f)) return;
    Current();
    // Whole frames are rendered and the fraction is carried over, so the recording keeps pace with
    // the game. At 44100 Hz, 0.016 s is 705.6 frames: 705 now with 0.6 kept, then 706 with 0.2
    // kept.
    pending_ += static_cast<double>(seconds) * sampleRate_;
    const auto frames = static_cast<ALCsizei>(pending_);
    if (frames <= 0) return;
    pending_ -= frames;
    std::vector<float>& out = recording_->buffer();
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(frames) * AudioRecording::CHANNELS);
#ifdef VELORA_OPENAL_SOFT
    // The pointer is taken after the resize, which may have moved the samples.
    render_(device_, out.data() + at, frames);
#endif
  }

  // Uploads the clip ahead of time; Submit then finds it in the cache instead of copying samples
  // in the frame that starts it.
  void Prepare(const AudioClip& clip) override {
    Current();
    Buffer(clip);
  }

 private:
  bool MakeContext(const ALCint* attributes, std::string& error) {
    context_ = alcCreateContext(device_, attributes);
    if (!context_ || !alcMakeContextCurrent(context_)) {
      error = "OpenAL could not make a context";
      return false;
    }
    // Clears any earlier error, so the check below speaks for alGenSources alone.
    alGetError();
    alGenSources(VOICES, sources_);
    if (alGetError() != AL_NO_ERROR) {
      error = "OpenAL could not make its voices";
      return false;
    }
    // Tells Close that the source names are real and have to be deleted.
    haveSources_ = true;
    // The model puts distance into each voice's gain; OpenAL's own falloff would count it twice.
    alDistanceModel(AL_NONE);
    // Directions arrive in the listener's frame, so positions are read relative to the OpenAL
    // listener, which is left at its defaults.
    for (ALuint s : sources_) alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    return true;
  }

  // OpenAL calls act on whichever context is current. While one backend replaces another two
  // contexts exist, and closing the old one leaves none current, so each entry point selects its
  // own first.
  void Current() const {
    if (context_ && alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
  }

  static void Apply(ALuint source, const AudioVoice& v) {
    // One-shot scales may go above 1, so the product can too; it is held at full volume here.
    alSourcef(source, AL_GAIN, std::clamp(v.gain, 0.0f, 1.0f));
    alSourcef(source, AL_PITCH, std::clamp(v.pitch, 0.01f, 4.0f));
    // Our z runs ahead of the listener, OpenAL's behind it.
    alSource3f(source, AL_POSITION, v.direction.x, v.direction.y, -v.direction.z);
  }

  // Returns the clip's buffer, uploading it on first use. The cache is keyed by clip id, and the
  // data is passed as 16-bit mono.
  ALuint Buffer(const AudioClip& clip) {
    if (!clip.hasSamples()) return 0;
    const auto found = buffers_.find(clip.id());
    if (found != buffers_.end()) return found->second;
    const std::vector<int16_t>& pcm = clip.pcm();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                 clip.frequency());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      buffer = 0;
    }
    // A failed upload is stored as 0, so it is not tried again on every frame.
    buffers_[clip.id()] = buffer;
    return buffer;
  }

  // The order matters: OpenAL will not delete a buffer still attached to a source, so sources go
  // first, then buffers, then the context, and the device last. Null checks let it run on a
  // backend that opened only partly.
  void Close() {
    if (context_) {
      Current();
      if (haveSources_) {
        for (ALuint s : sources_) alSourceStop(s);
        alDeleteSources(VOICES, sources_);
      }
      for (const auto& entry : buffers_)
        if (entry.second) alDeleteBuffers(1, &entry.second);
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context_);
    }
    if (device_) alcCloseDevice(device_);
    context_ = nullptr;
    device_ = nullptr;
  }

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  ALuint sources_[VOICES] = {};
  // The play number each source is sounding, 0 when it is free. NextPlay counts from 1, so no real
  // play is mistaken for a free source.
  uint64_t playing_[VOICES] = {};
  bool haveSources_ = false;
  std::unordered_map<uint32_t, ALuint> buffers_;
  AudioRecording* recording_ = nullptr;
#ifdef VELORA_OPENAL_SOFT
  LPALCRENDERSAMPLESSOFT render_ = nullptr;
#endif
  int sampleRate_ = 0;
  // The fraction of a frame still owed to the recording, below 1 between calls.
  double pending_ = 0.0;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenAlOutput::OpenDevice(std::string& error) {
  auto backend = std::make_unique<OpenAlBackend>();
  // On failure the backend is destroyed here, and its destructor closes whatever had been opened.
  if (!backend->OpenDevice(error)) return nullptr;
  return backend;
}

std::unique_ptr<AudioBackend> OpenAlOutput::OpenLoopback(AudioRecording& recording, int sampleRate, std::string& error) {
  auto backend = std::make_unique<OpenAlBackend>();
  if (!backend->OpenLoopback(recording, sampleRate, error)) return nullptr;
  return backend;
}

}  // namespace velora
