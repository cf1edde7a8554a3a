#include "game/world/level_option.hpp"

#include "game/core/game_save_data.hpp"
#include "game/core/var.hpp"
#include "game/services/orvanta.hpp"
#include "game/world/level_replay.hpp"

namespace velora {

bool LevelOption::WriteSave(int overallLevel, std::string& error) {
  if (overallLevel < 0) {
    error = "--level needs an overall level number (0 or more)";
    return false;
  }
  Var::gameSaveData() = Var::GameSaveData();
  if (!LevelReplay::ReachLevel(overallLevel, nullptr, error)) return false;
  // That player met the rating prompt on the main menu of the level it fell due on.
  GameSaveData& save = Var::gameSaveData();
  if (save.levelPack.overallLevel > Orvanta::gameConfig().rate_us_after_level) save.showedRateUs = true;
  if (!Var::gameSaveData().Save()) {
    error = "could not write the save for --level";
    return false;
  }
  return true;
}

}  // namespace velora
