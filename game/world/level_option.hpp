#pragma once
// --level N (the window and the headless runner): before the game starts, the data folder's
// save is replaced by the save of a player who won every race from a fresh start up to overall
// level N (each level built and won in turn, as --describe-level does), so the game opens on
// that level with the content-set rotation and rhythm draws it would have in play.
#include <string>

namespace velora {

class LevelOption {
 public:
  static constexpr const char* OPTION = "level";

  // False (and `error` says why) when the content cannot be read, the level is negative or the
  // save cannot be written.
  static bool WriteSave(int overallLevel, std::string& error);
};

}  // namespace velora
