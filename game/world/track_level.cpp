/*
 * Fills a scene with one level's track and returns pointers to its parts. CountersFromSave copies
 * the progress out of the save; BuildTrackLevel takes its counters from the links instead, so the
 * caller has to fill them beforehand. The registry is created first, the environment and variation
 * are picked from it, and the track is initialized last.
 */
#include "game/world/track_level.hpp"

#include "engine/core/random.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "game/core/var.hpp"
#include "game/racing/skins/skin_content.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/track.hpp"
#include "game/world/track_content.hpp"

namespace velora {

LevelCounters CountersFromSave() {
  const GameSaveData& save = Var::gameSaveData();
  LevelCounters counters;
  counters.overallLevel = save.levelPack.overallLevel;
  counters.tutorialLevel = save.levelPack.tutorialLevel;
  counters.allTutorialsFinished = save.levelPack.allTutorialsFinished;
  counters.basicLevel = save.levelPack.basicLevel;
  counters.transitionLevelActive = save.transitionLevelActive;
  counters.environmentId = save.environmentId;
  counters.environmentStageId = save.environmentStageId;
  return counters;
}

TrackLevel BuildTrackLevel(Scene& scene, TrackLinks& links, TrackContent::RacerControl control) {
  TrackLevel level;
  const TrackContent& content = TrackContent::Get();
  ResourceManager& resources = scene.CreateGameObject("Resources").AddComponent<ResourceManager>();
  content.FillRegistry(resources, control);
  SkinContent::Get().FillRegistry(resources);
  resources.links = &links;
  level.resources = &resources;

  const LevelCounters& counters = links.counters;
  // A bonus level whose registry has no bonus environments falls through to the normal choice
  // below. Range leaves out its upper bound, so the list size can be passed as it is.
  if (counters.transitionLevelActive && !resources.bonusEnvironments.empty()) {
    Random& random = Random::Global();
    level.environment =
        resources.bonusEnvironments[static_cast<size_t>(random.Range(0, static_cast<int>(resources.bonusEnvironments.size())))];
    const int count = static_cast<int>(level.environment->environmentVariations.size());
    if (count > 0) level.variation = &level.environment->environmentVariations[static_cast<size_t>(random.Range(0, count))];
  } else if (!resources.environments.empty()) {
    const int envCount = static_cast<int>(resources.environments.size());
    // The second modulo handles negative ids, since % keeps the sign: with 4 environments, id 9
    // gives 1 and id -1 gives (-1 + 4) % 4 = 3. The stage below is wrapped the same way.
    level.environment = resources.environments[static_cast<size_t>(((counters.environmentId % envCount) + envCount) % envCount)];
    const int count = static_cast<int>(level.environment->environmentVariations.size());
    if (count > 0)
      level.variation = &level.environment->environmentVariations[static_cast<size_t>(
          ((counters.environmentStageId % count) + count) % count)];
  }
  links.currentVariation = level.variation;

  GameObject& world = scene.CreateGameObject("World");
  links.environmentObjectHolder = &scene.CreateGameObject("EnvironmentObjects", &world.transform()).transform();
  level.world = &world;
  GameObject& trackObject = scene.CreateGameObject("Track", &world.transform());
  Track& track = trackObject.AddComponent<Track>();
  track.resources = &resources;
  track.links = &links;
  // Initialize runs once the registry, the variation and the decoration holder are in place,
  // because the track is handed them only through the two pointers above.
  track.Initialize();
  level.track = &track;
  return level;
}

}  // namespace velora
