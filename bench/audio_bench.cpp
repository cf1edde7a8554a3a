// Sound and pooled effects in a busy race: 200 one-shot sounds and 30 effects a second through
// the scene's pool, each frame of 1/60 s, counted for allocations once the pool is warm (the
// goal is none); and rendering every clip of the shipped sound content, as the game does once
// at start-up (the goal is 50 ms or less; printed).
//
//   build/bench/audio_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "allocation_counter.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "game/util/audio.hpp"
#include "game/util/audio_group.hpp"
#include "game/util/audio_manager.hpp"
#include "game/util/effect_library.hpp"
#include "game/util/object_pooling.hpp"
#include "game/util/sound_library.hpp"

using namespace velora;

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int SOUNDS_PER_SECOND = 200;
constexpr int EFFECTS_PER_SECOND = 30;

// One second of race frames: the sounds at points around the listener, the effects along the
// track, spread evenly over the frames.
class BusyRace {
 public:
  BusyRace() {
    std::string error;
    if (!SoundLibrary::Get().loaded() && !SoundLibrary::Get().Load(std::string(VELORA_CONTENT_DIR) + "/audio", error))
      std::fprintf(stderr, "audio_bench: %s\n", error.c_str());
    if (!EffectLibrary::Get().loaded() && !EffectLibrary::Get().Load(std::string(VELORA_CONTENT_DIR) + "/effects", error))
      std::fprintf(stderr, "audio_bench: %s\n", error.c_str());
    for (const AudioGroup& group : SoundLibrary::Get().groups())
      if (group.mixerAttach == nullptr && group.clipList.front()->length() < 1.2f) groups_.push_back(&group);
    for (const char* name : {"explosion", "landingDust", "waterSplash", "respawnPuff", "collisionSparks", "boostEffect"})
      if (const Template* effect = EffectLibrary::Get().Find(name)) effects_.push_back(effect);
    Time::Reset();
    engine_.scene().CreateGameObject("AudioManager").AddComponent<AudioManager>();
    engine_.scene().CreateGameObject("ObjectPooling").AddComponent<ObjectPooling>();
    engine_.Frame(FRAME);
  }

  void Second() {
    for (int frame = 0; frame < 60; ++frame) {
      soundsOwed_ += SOUNDS_PER_SECOND / 60.0f;
      effectsOwed_ += EFFECTS_PER_SECOND / 60.0f;
      for (; soundsOwed_ >= 1.0f; soundsOwed_ -= 1.0f) {
        const AudioGroup* group = groups_[next_++ % groups_.size()];
        const float x = static_cast<float>(next_ % 40) - 20.0f;
        Audio::PlayClipAt(group, Vec3(x, 0.0f, static_cast<float>(next_ % 60)), 1.0f, 1.0f, 1.0f, true, false);
      }
      for (; effectsOwed_ >= 1.0f; effectsOwed_ -= 1.0f) {
        const Template* effect = effects_[nextEffect_++ % effects_.size()];
        ObjectPooling::instance->GetEffectObject(*effect, Vec3(0.0f, 0.0f, static_cast<float>(nextEffect_ % 100)));
      }
      engine_.Frame(FRAME);
    }
  }

 private:
  Engine engine_;
  std::vector<const AudioGroup*> groups_;
  std::vector<const Template*> effects_;
  float soundsOwed_ = 0.0f;
  float effectsOwed_ = 0.0f;
  size_t next_ = 0;
  size_t nextEffect_ = 0;
};

void BM_PooledSoundsAndEffects(benchmark::State& state) {
  BusyRace race;
  // Warm: the pool has grown to what a second of this asks, the lists have their room.
  for (int i = 0; i < 5; ++i) race.Second();
  const bench::AllocationProbe probe;
  for (auto _ : state) race.Second();
  probe.Report(state);
  state.counters["pooled_audio"] = static_cast<double>(ObjectPooling::instance->CountOf(PooledObject::Kind::Audio));
  state.counters["pooled_effects"] = static_cast<double>(ObjectPooling::instance->CountOf(PooledObject::Kind::Effect));
}
BENCHMARK(BM_PooledSoundsAndEffects)->Unit(benchmark::kMillisecond);

void BM_RenderAllClips(benchmark::State& state) {
  SoundLibrary library;
  double milliseconds = 0.0;
  for (auto _ : state) {
    std::string error;
    if (!library.Load(std::string(VELORA_CONTENT_DIR) + "/audio", error)) state.SkipWithError(error.c_str());
    milliseconds += library.renderMilliseconds();
  }
  const double mean = milliseconds / static_cast<double>(state.iterations());
  state.counters["render_ms"] = mean;
  state.counters["clips"] = library.clipCount();
  state.counters["sound_seconds"] = library.renderedSeconds();
  std::printf("rendering all %d clips (%.1f s of sound): %.1f ms (goal: at most 50 ms)\n", library.clipCount(),
              library.renderedSeconds(), mean);
}
BENCHMARK(BM_RenderAllClips)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
