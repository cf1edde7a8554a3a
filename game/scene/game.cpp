#include "game/scene/game.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"
#include "engine/storage/content_folder.hpp"
#include "engine/storage/content_node.hpp"
#include "game/core/game_initializer.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/var.hpp"
#include "game/economy/economy_bot.hpp"
#include "game/economy/economy_screens.hpp"
#include "game/economy/economy_random.hpp"
#include "game/economy/upgrades.hpp"
#include "game/ui/main_menu.hpp"
#include "game/shop/inventory_economy_catalog.hpp"
#include "game/racing/physics_settings.hpp"
#include "game/scene/debug_scene.hpp"
#include "game/scene/game_scene_links.hpp"
#include "game/scene/game_ui_scene.hpp"
#include "game/scene/shop_scene.hpp"
#include "game/scene/game_var_links.hpp"
#include "game/scene/race_scene.hpp"
#include "game/scene/world_scene.hpp"
#include "game/services/orvanta_updater.hpp"
#include "game/racing/skins/skin_content.hpp"
#include "game/track/resource_manager.hpp"
#include "game/world/track_content.hpp"
#include "game/track/velora_initializer.hpp"
#include "game/ui/loading_ui.hpp"
#include "game/util/audio_manager.hpp"
#include "game/util/effect_library.hpp"
#include "game/util/object_pooling.hpp"
#include "game/util/sound_library.hpp"

namespace velora {
namespace {

struct Step {
  std::string scene;
  std::string name;
  int order;
  Game::SetupStep build;
};

std::vector<Step>& Steps() {
  static std::vector<Step> steps;
  return steps;
}

void BuildScene(const std::string& sceneName, Scene& scene) {
  std::vector<const Step*> steps;
  for (const Step& step : Steps())
    if (step.scene == sceneName) steps.push_back(&step);
  std::stable_sort(steps.begin(), steps.end(), [](const Step* a, const Step* b) { return a->order < b->order; });
  // Copies: a step may register further steps.
  std::vector<Game::SetupStep> builds;
  for (const Step* step : steps) builds.push_back(step->build);
  for (const Game::SetupStep& build : builds) build(scene);
}

void AddStartupObject(Scene& scene) {
  // Persistent: after the first load it is already there, and a second one would only
  // destroy itself.
  if (GameInitializer::Instance) return;
  scene.CreateGameObject("GameInitializer").AddComponent<VeloraInitializer>();
}

// The run's effects, built once before the first frame.
void LoadEffects() { EffectLibrary::Get().EnsureLoaded(ContentFolder::Get() + "/effects"); }

// The run's sounds, rendered once.
void LoadSounds() { SoundLibrary::Get().EnsureLoaded(ContentFolder::Get() + "/audio"); }

void FillContent(ResourceManager& registry);
void FillEffects(ResourceManager::Effects& effects);

// The loading screen needs none of the registry, so its first frame waits for none of it: the
// track and skin content is read on its second frame and the sounds are rendered on its third,
// inside the loading sequence's first wait (half a second of game time, counted from the first
// frame). The start-up step that reads the registry runs after that wait and a frame of the bar.
class DeferredRegistry : public ComponentOf<DeferredRegistry> {
 public:
  static constexpr int CONTENT_FRAME = 2;
  static constexpr int SOUNDS_FRAME = 3;
  ResourceManager* registry = nullptr;

 protected:
  void Update() override {
    if (frames_ >= SOUNDS_FRAME) return;
    ++frames_;
    if (!registry) return;
    if (frames_ == CONTENT_FRAME) {
      FillContent(*registry);
      FillEffects(registry->effects);
    }
    if (frames_ == SOUNDS_FRAME) {
      LoadSounds();
      SoundLibrary::Get().Fill(registry->sounds);
    }
  }

 private:
  int frames_ = 0;
};

// The effect library's entries of the registry (the coin bursts come with the items' content).
void FillEffects(ResourceManager::Effects& effects) {
  const EffectLibrary& library = EffectLibrary::Get();
  const auto take = [&library](const char* name, Template& into) {
    if (const Template* made = library.Find(name)) into = *made;
  };
  take("explosion", effects.explosion);
  take("pawnExplosion", effects.pawnExplosion);
  take("boostEffect", effects.boostEffect);
  take("skinChange", effects.skinChange);
  take("confettiLoop", effects.confettiLoop);
  take("landingDust", effects.landingDust);
  take("waterSplash", effects.waterSplash);
  take("collisionSparks", effects.collisionSparks);
}

// The authored track content (templates, contents, sets, tutorials, environments) and the
// skins; bad content is reported and leaves its part of the registry empty.
void FillContent(ResourceManager& registry) {
  try {
    TrackContent::Get().FillRegistry(registry);
  } catch (const ContentError& error) {
    Log::Error(error.what());
  }
  try {
    SkinContent::Get().FillRegistry(registry);
  } catch (const ContentError& error) {
    Log::Error(error.what());
  }
}

// The registry with the content, the run's effects and its sound groups; `later` (the loading
// scene) fills it over the loading screen's next frames instead.
void AddResourceRegistry(Scene& scene, bool later) {
  ResourceManager& registry = scene.CreateGameObject("Resources").AddComponent<ResourceManager>();
  LoadEffects();
  if (later) {
    registry.gameObject().AddComponent<DeferredRegistry>().registry = &registry;
    return;
  }
  FillContent(registry);
  FillEffects(registry.effects);
  LoadSounds();
  SoundLibrary::Get().Fill(registry.sounds);
}

void AddLoadingRegistry(Scene& scene) { AddResourceRegistry(scene, true); }
void AddGameRegistry(Scene& scene) { AddResourceRegistry(scene, false); }

// The mixer's listener and the pool of sound emitters and effects, before anything plays.
void AddAudioAndPool(Scene& scene) {
  scene.CreateGameObject("AudioManager").AddComponent<AudioManager>();
  scene.CreateGameObject("ObjectPooling").AddComponent<ObjectPooling>();
}

// The state machine, with the layers the pawns ride on from the track content (none when the
// content is bad, which the registry step has already reported).
void AddGameLogic(Scene& scene) {
  GameLogic& logic = scene.CreateGameObject("GameLogic").AddComponent<GameLogic>();
  try {
    logic.groundLayers = static_cast<int>(TrackContent::Get().groundLayers);
  } catch (const ContentError&) {
  }
}

void AddPublisherServices(Scene& scene) { scene.CreateGameObject("Orvanta").AddComponent<OrvantaUpdater>(); }

void AddBuiltInSteps() {
  static bool added = false;
  if (added) return;
  added = true;
  // Either scene may be the first: whichever it is runs the services' pending start-up stages.
  Game::AddSceneSetup(Game::LOADING_SCENE, "publisher services", Game::ORDER_STARTUP, AddPublisherServices);
  Game::AddSceneSetup(Game::GAME_SCENE, "publisher services", Game::ORDER_STARTUP, AddPublisherServices);
  Game::AddSceneSetup(Game::LOADING_SCENE, "start-up object", Game::ORDER_STARTUP, AddStartupObject);
  Game::AddSceneSetup(Game::LOADING_SCENE, "audio and pool", Game::ORDER_STARTUP, AddAudioAndPool);
  Game::AddSceneSetup(Game::GAME_SCENE, "audio and pool", Game::ORDER_STARTUP, AddAudioAndPool);
  Game::AddSceneSetup(Game::LOADING_SCENE, "resource registry", Game::ORDER_RESOURCES, AddLoadingRegistry);
  // Opened without the loading scene, the level brings its own start-up object, which the
  // state machine's fallback then runs.
  Game::AddSceneSetup(Game::GAME_SCENE, "start-up object", Game::ORDER_STARTUP, AddStartupObject);
  Game::AddSceneSetup(Game::GAME_SCENE, "resource registry", Game::ORDER_RESOURCES, AddGameRegistry);
  Game::AddSceneSetup(Game::GAME_SCENE, "state machine", Game::ORDER_GAME_LOGIC, AddGameLogic);
  WorldScene::AddSetupSteps(ContentFolder::Get());
  RaceScene::AddSetupSteps();
  InventoryEconomyCatalog::Install();
  EconomyScreens::Register();
  GameUIScene::AddSetupSteps();
  ShopScene::AddSetupSteps();
  EconomyBot::Install();
  DebugScene::AddSetupSteps();
}

}  // namespace

void Game::AddSceneSetup(const std::string& sceneName, const std::string& name, int order, SetupStep step) {
  std::vector<Step>& steps = Steps();
  for (Step& existing : steps) {
    if (existing.scene == sceneName && existing.name == name) {
      existing.order = order;
      existing.build = std::move(step);
      return;
    }
  }
  steps.push_back(Step{sceneName, name, order, std::move(step)});
}

void Game::RemoveSceneSetup(const std::string& sceneName, const std::string& name) {
  std::vector<Step>& steps = Steps();
  steps.erase(std::remove_if(steps.begin(), steps.end(),
                             [&](const Step& s) { return s.scene == sceneName && s.name == name; }),
              steps.end());
}

void Game::RegisterScenes(Engine& engine) {
  AddBuiltInSteps();
  static GameVarLinks varLinks;
  Var::SetLinks(&varLinks);
  GameSceneLinks::Install();
  engine.scenes().Register(LOADING_SCENE, [](Scene& scene) { BuildScene(LOADING_SCENE, scene); });
  engine.scenes().Register(GAME_SCENE, [](Scene& scene) { BuildScene(GAME_SCENE, scene); });
}

void Game::Boot(Engine& engine) {
  // A run of the game starts without an upgrade offer and with the bot's shopping undone.
  Upgrades::ResetAdOffer();
  EconomyBot::Reset();
  EconomyRandom::Reset();
  MainMenu::ResetShuffle();
  ShopScene::ResetRunState();
  PhysicsSettings::Apply();  // the fixed step and gravity every scene of the game runs with
  LoadEffects();
  engine.scenes().LoadScene(LOADING_SCENE);
}

}  // namespace velora
