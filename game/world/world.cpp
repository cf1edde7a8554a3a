/*
 * Turns the saved progress into a level and slows time for a moment when the player wins. Start
 * runs BuildTrack, which picks the environment, fills trackLinks_ and initializes a new Track, and
 * then BuildRenderData, which dresses the result with scenery, colours, batches and sky. The steps
 * pass their results on through track, currentEnvironment and currentVariation, so their order
 * matters. ChooseEnvironment works on plain numbers, and SetEnvironment translates between it and
 * the registry. Update watches for the finish and starts the slow motion coroutine, which runs on
 * over later frames.
 */
#include "game/world/world.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/time.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/static_batch.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "game/core/game_initializer.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/items/prop.hpp"
#include "game/racing/pawn.hpp"
#include "game/services/orvanta.hpp"
#include "game/track/material_replacement.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/surface.hpp"
#include "game/track/track.hpp"
#include "game/world/track_level.hpp"
#include "game/track/track_piece.hpp"
#include "game/track/track_piece_skin.hpp"
#include "game/track/velora_initializer.hpp"
#include "game/util/audio.hpp"
#include "game/world/background_props.hpp"
#include "game/world/environment_progression_hud_ui.hpp"
#include "game/world/game_camera.hpp"
#include "game/world/skybox.hpp"

namespace velora {

// Of World's own members only timeCurve is copied. The rest start at their defaults, so a copy
// holds no pointers into the source's track, environment or scenery.
World::World(const World& other) : ComponentOf<World>(other), timeCurve(other.timeCurve) {}

void World::Awake() { The::Register(The::world, this); }

void World::OnDestroy() {
  // Slow motion must not outlive the level it slowed.
  if (slowMotionEnabled) Time::SetTimeScale(1.0f);
  The::Unregister(The::world, this);
}

void World::Start() {
  if (GameInitializer::Instance) GameInitializer::Instance->ApplyData();
  GenerateLevel();
}

// The crossing itself, not the level complete state: on a bonus level that state comes only
// after the rider's coins are counted. A finished pawn's place is frozen at its crossing.
void World::Update() {
  if (finishSeen_ || !track || !track->player || !AsPawn(track->player)->raceFinished) return;
  // Set whatever the player's place, so the crossing is judged once: a player who finishes second
  // gets no slow motion later either.
  finishSeen_ = true;
  const bool first = track->type == Track::TrackType::Bonus || track->player->racePosition == 1;
  if (first) SlowMotion(finishSlowMotionDuration, finishSlowMotionScale);
}

void World::GenerateLevel() {
  BuildTrack();
  BuildRenderData();
}

void World::BuildTrack() {
  if (track) scene().DestroyImmediate(&track->gameObject());
  track = nullptr;
  // SetEnvironment has to come before FillTrackLinks, which copies currentEnvironment and
  // currentVariation into the links; the other way round the track would be built with the
  // previous choice.
  SetEnvironment();
  FillTrackLinks();
  GameObject& trackObject = scene().CreateGameObject("Track", &transform());
  trackObject.transform().SetLocalPosition(Vec3(0.0f));
  trackObject.transform().SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
  trackObject.transform().SetLocalScale(Vec3(1.0f));
  track = &trackObject.AddComponent<Track>();
  track->resources = The::resources;
  track->links = &trackLinks_;
  track->Initialize();
  // What assembly decided is the state machine's: the level advance reads it.
  if (The::gameLogic) {
    The::gameLogic->tutorial = trackLinks_.gameLogic.tutorial;
    The::gameLogic->randomizedContentLevel = trackLinks_.gameLogic.randomizedContentLevel;
  }
}

void World::BuildRenderData() {
  // The scenery must exist before SetPalette recolours it, and BatchLevel follows both so that it
  // combines renderers already wearing their final materials.
  CreateBackgroundProps();
  SetPalette();
  BatchLevel();
  if (currentEnvironment && currentVariation) ApplySkybox(currentVariation->skybox);
}

void World::FillTrackLinks() {
  trackLinks_.counters = CountersFromSave();
  trackLinks_.trackUpgradeValue = Var::GetTrackUpgradeValue();
  // A level's flags start fresh; the state machine's debug level, when it has one, is built.
  trackLinks_.gameLogic = GameLogicFlags{};
  if (The::gameLogic) trackLinks_.gameLogic.debugLevel = The::gameLogic->debugLevel;
  trackLinks_.savedRandomizedContentSets = &Var::gameSaveData().randomizedContentSets;
  trackLinks_.saveGame = [] { Var::gameSaveData().Save(); };
  // Static because the links keep only a pointer to the lists, which must stay valid after this
  // call returns. The contents are copied afresh on each call, into one object shared by every
  // World.
  static StartUpLists lists;
  lists.contentSets = VeloraInitializer::contentSets;
  lists.tutorialLevels = VeloraInitializer::tutorialLevels;
  lists.trackRhythms = VeloraInitializer::trackRhythms;
  lists.bonusTrackRhythms = VeloraInitializer::bonusTrackRhythms;
  lists.trackLengthRhythm = VeloraInitializer::trackLengthRhythm;
  trackLinks_.startUp = &lists;
  trackLinks_.currentEnvironment = currentEnvironment;
  trackLinks_.currentVariation = currentVariation;
  trackLinks_.environmentObjectHolder = environmentObjectHolder;
  trackLinks_.snapCamera = [](PawnView& player) {
    if (The::camera) The::camera->SnapTargetPosition(player.transform().position());
  };
  // The registry is given the address of a member, so its links must not be used once this World
  // is gone.
  if (The::resources) The::resources->links = &trackLinks_;
}

void World::SetEnvironment() {
  const GameSaveData& save = Var::gameSaveData();
  const ResourceManager* registry = The::resources;
  EnvironmentQuery query;
  query.transitionLevelActive = save.transitionLevelActive;
  query.environmentId = save.environmentId;
  query.environmentStageId = save.environmentStageId;
  query.tutorialLevel = save.levelPack.tutorialLevel;
  query.environmentStageCount = Orvanta::gameConfig().environmentStageCount;
  query.environmentCount = registry ? static_cast<int>(registry->environments.size()) : 0;
  query.bonusEnvironmentCount = registry ? static_cast<int>(registry->bonusEnvironments.size()) : 0;
  // ChooseEnvironment calls this only when the matching count is above zero. Without a registry
  // both counts are 0, so the null pointer is never followed. A null list entry counts as having
  // no variations.
  query.variationCount = [registry](bool bonus, int index) {
    const Environment* e = (bonus ? registry->bonusEnvironments : registry->environments)[static_cast<size_t>(index)];
    return e ? static_cast<int>(e->environmentVariations.size()) : 0;
  };
  // Drawn before the track seeds the generator, so a bonus environment differs from play to play.
  const EnvironmentChoice choice = ChooseEnvironment(query, Random::Global());
  currentEnvironment = nullptr;
  currentVariation = nullptr;
  if (choice.environment >= 0) {
    currentEnvironment =
        (choice.bonus ? registry->bonusEnvironments : registry->environments)[static_cast<size_t>(choice.environment)];
    if (currentEnvironment && choice.variation >= 0)
      currentVariation = &currentEnvironment->environmentVariations[static_cast<size_t>(choice.variation)];
  }
  // The sky picture decodes while the track is built, not in the level's first frame.
  if (currentVariation && currentVariation->skybox.texture) currentVariation->skybox.texture->Prefetch();
  if (environmentProgressionHud) {
    if (choice.bonus) environmentProgressionHud->Hide();
    else if (choice.showProgress) environmentProgressionHud->Show(choice.progressStageCount, choice.progressStage);
  }
}

void World::CreateBackgroundProps() {
  if (!currentVariation || !The::backgroundProps) return;
  CreateBackgroundProps(The::backgroundProps->LiveAnchors(), currentVariation->backgroundProps,
                        currentVariation->minBackgroundPropCount, currentVariation->maxBackgroundPropCount,
                        Random::Global());
}

void World::SetPalette() {
  if (!track) return;
  constexpr bool INCLUDE_SWITCHED_OFF = true;
  // There are two separate passes: the variation's palette goes on scenery, obstacles and props,
  // then each piece's geometry gets the material the registry gives for its shape. The second pass
  // runs even without a palette, but not without a registry.
  if (currentVariation && currentVariation->palette) {
    const MaterialPtr& palette = currentVariation->palette;
    for (GameObject* background : backgroundProps)
      ChangeMaterialInRendererList(background->GetComponentsInChildren<MeshRenderer>(INCLUDE_SWITCHED_OFF), palette);
    for (Obstacle* obstacle : track->obstacles)
      if (obstacle)
        ChangeMaterialInRendererList(obstacle->gameObject().GetComponentsInChildren<MeshRenderer>(INCLUDE_SWITCHED_OFF),
                                     palette);
    for (PropView* prop : track->props)
      if (prop) prop->SetupPalette(palette);
  }
  if (!The::resources) return;
  for (TrackPiece* piece : track->allTrackPieces) {
    if (!piece || !piece->trackPieceSkin || !piece->trackPieceSkin->geometryHolder) continue;
    if (MaterialPtr material = The::resources->GetTrackPieceMaterialFromSkinPool(piece->shape))
      ChangeMaterialInRendererList(
          piece->trackPieceSkin->geometryHolder->gameObject().GetComponentsInChildren<MeshRenderer>(INCLUDE_SWITCHED_OFF),
          material);
  }
}

// Pieces are switched off and on by the distance culling all race long; what a piece's own
// set-up switched off inside it (the lanes and variants its content does not use) stays off
// for the level. Left out of the batches, those parts cost nothing, and should one be switched
// on after all it still draws, as a renderer of its own.
static bool SwitchedOffForTheLevel(const GameObject& object, const GameObject& root) {
  // Walks from the object up to the root, which is itself not tested. An active mesh under a
  // culled piece gives false and is batched; under a switched-off lane inside that piece it gives
  // true, because the lane carries no TrackPiece.
  for (const Transform* t = &object.transform(); t && t != &root.transform(); t = t->parent()) {
    const GameObject& o = t->gameObject();
    if (!o.activeSelf() && !o.GetComponent<TrackPiece>()) return true;
  }
  return false;
}

void World::BatchLevel() {
  std::vector<GameObject*> statics;
  for (MeshRenderer* renderer : gameObject().GetComponentsInChildren<MeshRenderer>(true))
    if (renderer->isStatic && !SwitchedOffForTheLevel(renderer->gameObject(), gameObject()))
      statics.push_back(&renderer->gameObject());
  StaticBatching::Combine(statics, gameObject());
  if (environmentObjectHolder) StaticBatching::Combine(environmentObjectHolder->gameObject());
  // The background scenery rides along with the camera under its anchors' root; batched there,
  // its batch moves with it.
  if (The::backgroundProps) StaticBatching::Combine(The::backgroundProps->gameObject());
}

static int Wrap(int value, int count) {
  // An empty list gives -1, which also avoids a division by zero. Otherwise the result lies within
  // 0..count-1: Wrap(7, 3) is 1, and for Wrap(-1, 3) the remainder -1 becomes 2.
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
    // Set before the count is checked, so a bonus level without bonus environments still hides the
    // progress display.
    choice.bonus = true;
    if (query.bonusEnvironmentCount > 0) {
      choice.environment = random.Range(0, query.bonusEnvironmentCount);
      const int count = variations(true, choice.environment);
      choice.variation = count > 0 ? random.Range(0, count) : -1;
    }
    return choice;
  }
  choice.environment = Wrap(query.environmentId, query.environmentCount);
  // The variation is looked up only for a valid environment, as the callback uses the number as an
  // index. Saved id 5 with 3 environments takes index 2, and stage 4 with 3 variations takes index
  // 1.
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
  // Range leaves out its upper end, hence hi + 1: limits 2 and 4 draw from Range(2, 5). When the
  // maximum is not above the minimum nothing is drawn and the minimum stands, so 5 and 3 give 5
  // before the cap below.
  if (lo < hi) count = random.Range(lo, hi + 1);
  count = std::min(count, static_cast<int>(anchorList.size()));

  // One random key per anchor and a stable ascending sort: the shuffle the scene data expects.
  std::vector<std::pair<float, Transform*>> keyed;
  keyed.reserve(anchorList.size());
  // Keys 0.7, 0.2 and 0.5 for anchors A, B and C order them B, C, A, and a count of 2 then fills B
  // and C. Each anchor draws a key, used or not, so the number of draws here depends on the anchor
  // list alone.
  for (Transform* anchor : anchorList) keyed.emplace_back(random.Value(), anchor);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  std::vector<const GameObject*> pool = templates;
  for (int i = 0; i < count; ++i) {
    const int index = random.Range(0, static_cast<int>(pool.size()));
    // A null template still uses up its anchor and its place in the pool, so fewer objects than
    // count may appear.
    if (const GameObject* original = pool[static_cast<size_t>(index)]) {
      Transform* anchor = keyed[static_cast<size_t>(i)].second;
      GameObject& created = scene().Instantiate(*original, anchor);
      created.transform().SetPositionAndRotation(anchor->position(), Quat(1.0f, 0.0f, 0.0f, 0.0f));
      backgroundProps.push_back(&created);
    }
    pool.erase(pool.begin() + index);
    // Refilling at once leaves the next Range something to pick from. With 3 different templates
    // and 5 places, the first three differ from one another and so do the last two.
    if (pool.empty()) pool = templates;
  }
}

SequenceHandle World::SlowMotion(float duration, float slowDownScale) {
  // Two running sequences would both write the time scale, so the old one is stopped first.
  StopSequence(slowMotionSequence);
  slowMotionSequence = StartSequence(SlowMotionSequence(duration, slowDownScale));
  return slowMotionSequence;
}

static bool Paused() { return The::gameLogic && The::gameLogic->paused; }

Sequence World::SlowMotionSequence(float duration, float slowDownScale) {
  if (Paused()) co_return;
  if (The::resources) Audio::PlayClip(The::resources->sounds.slowMotion, 1.0f, 1.0f, false);
  slowMotionEnabled = true;
  Time::SetTimeScale(slowDownScale);
  // Waiting in real time keeps the hold from being stretched by the slowed clock: at a scale of
  // 0.3, 0.6 seconds of game time would last 2 real seconds.
  co_await WaitRealtime{duration};
  float t = 0.0f;
  while (!Paused() && t < 1.0f) {
    // Doubled unscaled time takes t from 0 to 1 in half a real second, about 0.033 a frame at 60
    // frames a second. The last step can pass 1, so timeCurve is given a clamped value.
    t += 2.0f * Time::unscaledDeltaTime();
    const float shaped = timeCurve ? timeCurve(math::Clamp01(t)) : math::SmoothCurve(1.0f, t);
    Time::SetTimeScale(math::Lerp(slowDownScale, 1.0f, shaped));
    co_await WaitFrame{};
  }
  // Only a completed return sets the scale to exactly 1, whatever timeCurve gives at its end. A
  // pause ends the loop early, and the scale is then left as it stands.
  if (t >= 1.0f && !Paused()) Time::SetTimeScale(1.0f);
  slowMotionEnabled = false;
}

}  // namespace velora
