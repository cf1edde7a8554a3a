#include "game/world/world.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"

namespace velora {

World::World(const World& other) : ComponentOf<World>(other), timeCurve(other.timeCurve) {}

void World::Awake() { The::Register(The::world, this); }

void World::OnDestroy() {
  // Slow motion must not outlive the level it slowed.
  if (slowMotionEnabled) Time::SetTimeScale(1.0f);
  The::Unregister(The::world, this);
}

static int Wrap(int value, int count) {
  if (count <= 0) return -1;
  const int r = value % count;
  return r < 0 ? r + count : r;
}

World::EnvironmentChoice World::ChooseEnvironment(const EnvironmentQuery& query, Random& random) {
  EnvironmentChoice choice;
  const auto variations = [&](bool bonus, int environment) {
    return query.variationCount ? query.variationCount(bonus, environment) : 0;
  };
  if (query.transitionLevelActive) {
    choice.bonus = true;
    if (query.bonusEnvironmentCount > 0) {
      choice.environment = random.Range(0, query.bonusEnvironmentCount);
      const int count = variations(true, choice.environment);
      choice.variation = count > 0 ? random.Range(0, count) : -1;
    }
    return choice;
  }
  choice.environment = Wrap(query.environmentId, query.environmentCount);
  if (choice.environment >= 0) choice.variation = Wrap(query.environmentStageId, variations(false, choice.environment));
  if (query.tutorialLevel > 0) {
    choice.showProgress = true;
    choice.progressStageCount = query.environmentStageCount;
    choice.progressStage = query.environmentStageId;
  }
  return choice;
}

void World::CreateBackgroundProps(const std::vector<Transform*>& anchorList,
                                  const std::vector<const GameObject*>& templates, int minCount, int maxCount,
                                  Random& random) {
  if (templates.empty() || anchorList.empty()) return;
  const int lo = std::max(minCount, 0);
  const int hi = std::max(maxCount, 0);
  int count = lo;
  if (lo < hi) count = random.Range(lo, hi + 1);
  count = std::min(count, static_cast<int>(anchorList.size()));

  // One random key per anchor and a stable ascending sort: the shuffle the scene data expects.
  std::vector<std::pair<float, Transform*>> keyed;
  keyed.reserve(anchorList.size());
  for (Transform* anchor : anchorList) keyed.emplace_back(random.Value(), anchor);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  std::vector<const GameObject*> pool = templates;
  for (int i = 0; i < count; ++i) {
    const int index = random.Range(0, static_cast<int>(pool.size()));
    if (const GameObject* original = pool[static_cast<size_t>(index)]) {
      Transform* anchor = keyed[static_cast<size_t>(i)].second;
      GameObject& created = scene().Instantiate(*original, anchor);
      created.transform().SetPositionAndRotation(anchor->position(), Quat(1.0f, 0.0f, 0.0f, 0.0f));
      backgroundProps.push_back(&created);
    }
    pool.erase(pool.begin() + index);
    if (pool.empty()) pool = templates;
  }
}

SequenceHandle World::SlowMotion(float duration, float slowDownScale) {
  StopSequence(slowMotionSequence);
  slowMotionSequence = StartSequence(SlowMotionSequence(duration, slowDownScale));
  return slowMotionSequence;
}

static bool Paused() { return The::gameLogic && The::gameLogic->paused; }

Sequence World::SlowMotionSequence(float duration, float slowDownScale) {
  if (Paused()) co_return;
  // The registry's slow-motion sound group plays here once the sound groups are in the scene.
  slowMotionEnabled = true;
  Time::SetTimeScale(slowDownScale);
  co_await WaitRealtime{duration};
  float t = 0.0f;
  while (!Paused() && t < 1.0f) {
    t += 2.0f * Time::unscaledDeltaTime();
    const float shaped = timeCurve ? timeCurve(math::Clamp01(t)) : math::SmoothCurve(1.0f, t);
    Time::SetTimeScale(math::Lerp(slowDownScale, 1.0f, shaped));
    co_await WaitFrame{};
  }
  if (t >= 1.0f && !Paused()) Time::SetTimeScale(1.0f);
  slowMotionEnabled = false;
}

}  // namespace velora
