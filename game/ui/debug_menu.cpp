/*
 * Holds the debug panel's actions and the rules for showing it. The panel's buttons and several
 * console commands call the same methods, which change the save data, the level or the currency
 * directly. Actions that reset the save or move the level end in Restart, which loads the active
 * scene again.
 */
#include "game/ui/debug_menu.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/screens/game_ui_links.hpp"
#include "game/services/orvanta.hpp"
#include "game/ui/console.hpp"
#include "game/ui/console_entry.hpp"
#include "game/ui/main_menu.hpp"
#include "game/ui/version_info.hpp"

namespace velora {

DebugMenu* DebugMenu::Find() { return MenuScreen::FindMenuScreen<DebugMenu>(); }

// This gate is wider than PanelAllowed: outside a development build a value of 2 lets the button
// click, but Enable then refuses to show the panel.
bool DebugMenu::DebugButtonReacts() {
  return VersionInfo::DevelopmentBuild() || Orvanta::gameConfig().enableDebugMenu != 0;
}

bool DebugMenu::PanelAllowed() { return VersionInfo::DevelopmentBuild() || Orvanta::gameConfig().enableDebugMenu == 1; }

void DebugMenu::OptionsDebugButton() {
  if (!DebugButtonReacts()) return;
  GameUILinks::Current().ClickFeedback();
  if (DebugMenu* menu = Find()) menu->Toggle();
}

void DebugMenu::Open(bool, bool) {}

void DebugMenu::Enable() {
  if (PanelAllowed()) gameObject().SetActive(true);
}

// Hiding needs no permission; showing goes through Enable and so through PanelAllowed.
void DebugMenu::Toggle() {
  if (gameObject().activeSelf())
    gameObject().SetActive(false);
  else
    Enable();
}

void DebugMenu::Restart() {
  SceneManager& scenes = SceneManager::Current();
  scenes.LoadScene(scenes.activeSceneName());
}

void DebugMenu::ResetSaveData() {
  // The save is reset before the reload, so the scene comes up on the cleared data.
  Var::gameSaveData().Reset();
  Restart();
}

void DebugMenu::SkipLevel() {
  Var::AdvanceLevel();
  Restart();
}

void DebugMenu::AddCoins() {
  if (The::gameLogic) The::gameLogic->ModifyCoins(ADDED_CURRENCY);
  // An open main menu has its upgrade buttons refreshed after the coins have changed.
  if (MainMenu* mainMenu = MenuScreen::FindMenuScreen<MainMenu>(); mainMenu && mainMenu->isOpen())
    mainMenu->RefreshUpgradeButtons();
}

void DebugMenu::AddGems() {
  if (The::gameLogic) The::gameLogic->ModifyGems(ADDED_CURRENCY);
}

// Sets the count rather than adding to it, so repeated presses leave it at 3.
void DebugMenu::AddKeys() { Var::gameSaveData().keyCount = KEYS; }

void DebugMenu::ToggleFPS() {
  if (Console::instance) Console::instance->ToggleFps();
}

void DebugMenu::SwitchPlayerVehicle() {
  if (!links) return;
  const std::string name = links->SwitchPlayerVehicle();
  // An empty name means no vehicle was put on, so the label keeps its last text.
  if (vehicleTypeText && !name.empty()) vehicleTypeText->text = name;
}

void DebugMenu::OpenConsole() {
  if (ConsoleEntry* entry = ConsoleEntry::Find()) entry->Open();
}

}  // namespace velora
