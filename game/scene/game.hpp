#pragma once
// The game's scenes and how they are built. The start-up scene "Loading" holds the persistent
// start-up object, a resource registry for the start-up lists, and the loading screen; the
// scene "Game" holds one level. Every system that puts objects into a scene registers a setup
// step here; a scene's builder runs its steps by ascending order (steps of equal order in the
// order they were added), so later systems join a scene without editing its builder.
#include <functional>
#include <string>

namespace velora {

class Engine;
class Scene;

class Game {
 public:
  static constexpr const char* LOADING_SCENE = "Loading";
  static constexpr const char* GAME_SCENE = "Game";

  // Orders of the built-in steps. The start-up object comes first, then the registry (the
  // start-up steps look contents up in it), then the state machine; systems of the level
  // (world, track, racers, camera, screens) go after it unless they need to come earlier.
  static constexpr int ORDER_STARTUP = 0;
  static constexpr int ORDER_RESOURCES = 100;
  static constexpr int ORDER_GAME_LOGIC = 200;
  static constexpr int ORDER_LEVEL = 300;

  using SetupStep = std::function<void(Scene& scene)>;
  // `name` says what the step adds (for the log); it replaces an earlier step of that name in
  // that scene, so registering twice does not build twice.
  static void AddSceneSetup(const std::string& sceneName, const std::string& name, int order, SetupStep step);
  static void RemoveSceneSetup(const std::string& sceneName, const std::string& name);

  // Registers "Loading" and "Game" with the engine's scene manager and links the save data
  // to the game scene's systems. Both programs call it before Boot.
  static void RegisterScenes(Engine& engine);
  // Loads the start-up scene; the loading screen then brings the game scene up.
  static void Boot(Engine& engine);
};

}  // namespace velora
