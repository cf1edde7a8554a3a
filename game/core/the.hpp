#pragma once
// The registry of the game scene's main singletons. Each entry is set by its component when
// it wakes up, so a scene reload replaces every entry; a component that leaves the scene
// clears its own entry, so no reader ever follows a destroyed object. An entry is null while
// its subsystem is not in the scene.
namespace velora {

class GameLogic;
class RaceLogic;
class GameUI;
class Player;
class World;
class ResourceManager;
class GameCamera;
class BackgroundProps;

class The {
 public:
  static inline GameLogic* gameLogic = nullptr;
  static inline RaceLogic* raceLogic = nullptr;
  static inline GameUI* gameUI = nullptr;
  static inline Player* player = nullptr;
  static inline World* world = nullptr;
  static inline ResourceManager* resources = nullptr;
  static inline GameCamera* camera = nullptr;
  static inline BackgroundProps* backgroundProps = nullptr;

  template <class T>
  static void Register(T*& entry, T* component) {
    entry = component;
  }
  // Clears the entry only while it still names `component` (a newer one may have replaced it).
  template <class T>
  static void Unregister(T*& entry, const T* component) {
    if (entry == component) entry = nullptr;
  }
};

}  // namespace velora
