#pragma once
// The hidden developer menu: a tap counter behind an invisible button of the options screen
// that opens a panel with the build information and the frame rate of the last race, and an
// optional on-screen frame-rate counter. The figures are class-wide: they outlive the scene
// (a race's figures are read in the next level's options screen).
//
// Its per-frame update measures the frame rate whether or not the panel is shown: a smoothed
// real frame time, and while a race runs the frames, the game time and the frames under the
// critical rate. StartFpsCount and StopFpsCount are called by the state machine at race start
// and at the player's finish.
#include <string>

#include "engine/scene/component.hpp"
#include "game/ui/version_info.hpp"

namespace velora {

class GameObject;
class UiText;

class SecretMenu : public ComponentOf<SecretMenu> {
 public:
  UiText* versionText = nullptr;
  int clickCount = 0;
  int clicksNeeded = 10;
  GameObject* secretMenu = nullptr;
  VersionInfo versionInfo = VersionInfo::Current();
  float criticalFpsTreshold = 30.0f;
  UiText* fpsCount = nullptr;
  GameObject* fpsObject = nullptr;
  float deltaTime = 0.0f;

  static inline int settingsVersion = 1;
  static inline float lastRunFps = 0.0f;
  static inline int criticalFPSCount = 0;
  static inline float frameCount = 0.0f;
  static inline float time = 0.0f;
  static inline bool inRun = false;
  static inline bool fpsCounterEnabled = false;
  static inline SecretMenu* instance = nullptr;

  // The options screen's hidden button: counts taps; once more than clicksNeeded are counted a
  // tap opens the panel and fills its text. Nothing in a scene without the menu.
  static void Click();
  void ToggleFpsCounter();
  static void StartFpsCount();
  static void StopFpsCount();

  // The panel's text from the current figures.
  std::string InformationText() const;
  // The smoothed frame rate of the last frame (0 before any frame time was measured).
  float fps() const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace velora
