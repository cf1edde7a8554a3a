/*
 * Registers the console's commands by name, each a function that gets the words after the name and
 * returns its answer as text. Registration runs none of them. A command looks up the console,
 * panel or game logic when it is run, because what exists depends on the scene at that moment, and
 * it answers with a message when its target is absent. Simple panel actions are wrapped by
 * OnPanel; the two currency commands share AddCurrency, which reads its optional number through
 * Amount.
 */
#include "game/ui/console_commands.hpp"

#include <cstdlib>
#include <string>
#include <vector>

#include "game/core/game_logic.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/ui/console.hpp"
#include "game/ui/debug_menu.hpp"
#include "game/ui/secret_menu.hpp"

namespace velora {
namespace {

using Arguments = std::vector<std::string>;
constexpr const char* NO_PANEL = "no debug menu in this scene";

// A whole number from the first argument, else `fallback`; false for a word that is not one.
bool Amount(const Arguments& arguments, double fallback, double& amount) {
  // The fallback is stored first, so a call without arguments succeeds with it, and a refused word
  // leaves it in place.
  amount = fallback;
  if (arguments.empty()) return true;
  char* end = nullptr;
  const double parsed = std::strtod(arguments[0].c_str(), &end);
  // strtod leaves `end` at the first character it could not use: "500" ends on the terminator and
  // passes, "50x" stops at the x and "abc" at its own start, so both are refused.
  if (end == arguments[0].c_str() || *end != '\0') return false;
  amount = parsed;
  return true;
}

// Finds the panel anew on each run, so the stored command holds no pointer to a panel that a scene
// load has replaced. The answer is fixed text, whatever the action did.
Console::Command OnPanel(void (DebugMenu::*action)(), std::string done) {
  return [action, done = std::move(done)](const Arguments&) -> std::string {
    DebugMenu* menu = DebugMenu::Find();
    if (!menu) return NO_PANEL;
    (menu->*action)();
    return done;
  };
}

Console::Command AddCurrency(bool coins) {
  return [coins](const Arguments& arguments) -> std::string {
    double amount = 0.0;
    // Reading arguments[0] is valid here, since Amount refuses only when there is a first word.
    if (!Amount(arguments, DebugMenu::ADDED_CURRENCY, amount)) return "\"" + arguments[0] + "\" is not a number";
    if (!The::gameLogic) return "no game in this scene";
    if (coins)
      The::gameLogic->ModifyCoins(amount);
    else
      The::gameLogic->ModifyGems(amount);
    const Currency::CurrencyType type = coins ? Currency::CurrencyType::Coins : Currency::CurrencyType::Gems;
    // The answer is the balance read back after the change, not the amount asked for; the cast
    // drops any fraction.
    return std::string(coins ? "coins: " : "gems: ") +
           std::to_string(static_cast<long long>(Var::gameSaveData().GetCurrency(type)));
  };
}

}  // namespace

void ConsoleCommands::Add() {
  Console::AddCommand("help", "", [](const Arguments&) { return Console::Help(); });
  Console::AddCommand("fps", "", [](const Arguments&) -> std::string {
    if (!Console::instance) return "no console";
    Console::instance->ToggleFps();
    return Console::instance->fpsVisible ? "frame rate shown" : "frame rate hidden";
  });
  Console::AddCommand("fpscounter", "", [](const Arguments&) -> std::string {
    if (!SecretMenu::instance) return "no developer menu in this scene";
    SecretMenu::instance->ToggleFpsCounter();
    return SecretMenu::fpsCounterEnabled ? "frame-rate counter on" : "frame-rate counter off";
  });
  Console::AddCommand("coins", "[N]", AddCurrency(true));
  Console::AddCommand("gems", "[N]", AddCurrency(false));
  // The 3 in this answer is typed by hand, so it has to change together with DebugMenu::KEYS.
  Console::AddCommand("keys", "", OnPanel(&DebugMenu::AddKeys, "keys: 3"));
  Console::AddCommand("skip", "", OnPanel(&DebugMenu::SkipLevel, "level skipped"));
  Console::AddCommand("restart", "", OnPanel(&DebugMenu::Restart, "scene reloaded"));
  Console::AddCommand("reset", "", OnPanel(&DebugMenu::ResetSaveData, "save data reset"));
  Console::AddCommand("vehicle", "", [](const Arguments&) -> std::string {
    // Uses the links directly instead of OnPanel, so it also works in a scene without the panel,
    // whose label is updated only if there is one.
    if (!DebugMenu::links) return "no player to dress";
    const std::string name = DebugMenu::links->SwitchPlayerVehicle();
    if (DebugMenu* menu = DebugMenu::Find(); menu && menu->vehicleTypeText && !name.empty())
      menu->vehicleTypeText->text = name;
    return name.empty() ? "no vehicle put on" : "vehicle: " + name;
  });
  Console::AddCommand("history", "", [](const Arguments&) -> std::string {
    if (!Console::instance) return "no console";
    std::string lines;
    for (const std::string& line : Console::instance->history()) lines += line + "\n";
    return lines;
  });
  Console::AddCommand("clear", "", [](const Arguments&) -> std::string {
    if (!Console::instance) return "no console";
    Console::instance->ClearHistory();
    return "history cleared";
  });
}

}  // namespace velora
