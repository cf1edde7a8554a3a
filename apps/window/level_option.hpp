#pragma once
// --level N: before the game starts, the data folder's save is replaced by a fresh save moved
// on, race by race, as if every race up to overall level N had been won, so the game opens on
// that level. The content-set rotation and the rhythm draws stay as a fresh save has them.
#include <string>

namespace velora {

class LevelOption {
 public:
  static constexpr const char* OPTION = "level";

  // False (and `error` says why) when the content cannot be read or the level is negative.
  static bool WriteSave(int overallLevel, std::string& error);
};

}  // namespace velora
