#pragma once
// The debug panel: buttons that restart the scene, reset the save, skip a level, add coins,
// gems and keys, show the frame rate, put a random vehicle on the player and open the console's
// command line. It is a screen of
// the registry, but the framework never shows it (its Open does nothing): only Enable and
// Toggle switch its object, and Enable only in a development build or when the remote
// configuration's enableDebugMenu is exactly 1. Every action is an ordinary operation of the
// game core; none checks anything.
#include <string>

#include "game/screens/menu_screen.hpp"

namespace velora {

class UiText;

// What the panel asks of the racing and shop layers above it: the scene wiring fills it.
class DebugMenuLinks {
 public:
  virtual ~DebugMenuLinks() = default;
  // Puts a vehicle skin drawn uniformly from all of them on the player (the saved choice
  // stays) and answers its object's name; empty when there is no player or no skin.
  virtual std::string SwitchPlayerVehicle() = 0;
};

class DebugMenu : public ComponentOf<DebugMenu, MenuScreen> {
 public:
  static constexpr const char* NAME = "DebugMenu";
  static constexpr double ADDED_CURRENCY = 1000.0;
  static constexpr int KEYS = 3;

  UiText* vehicleTypeText = nullptr;
  static inline DebugMenuLinks* links = nullptr;

  // The panel of the current scene, or none.
  static DebugMenu* Find();
  // Whether the options screen's debug button reacts at all (a development build, or
  // enableDebugMenu other than 0), and whether the panel may be shown (enableDebugMenu 1).
  static bool DebugButtonReacts();
  static bool PanelAllowed();
  // The options screen's debug button: when it reacts, the click and Toggle on the scene's
  // panel.
  static void OptionsDebugButton();

  void Open(bool useAnimation, bool setPreviousMenu) override;
  void Enable();
  void Toggle();
  void Restart();
  void ResetSaveData();
  void SkipLevel();
  void AddCoins();
  void AddGems();
  void AddKeys();
  void ToggleFPS();
  void SwitchPlayerVehicle();
  // The console's on-screen command line, over this panel.
  void OpenConsole();
};

}  // namespace velora
