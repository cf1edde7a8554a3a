#pragma once
// Puts one of the economy's screens up in a chosen situation, for pictures and for looking at
// a screen without playing to it: the level complete screen after a first place, after a lost
// race, on the practice level, after a bonus level; the chest game with some chests open; the
// reward pop-up with a skin. The payouts are real: use a data folder of its own.
#include <string>

namespace velora {

class EconomyPreview {
 public:
  // "levelComplete", "levelLost", "practice", "bonusPayout", "chestGame", "rewardPopUp", and
  // "xpProgress" (the level complete screen's experience stage).
  static bool Knows(const std::string& name);
  static const char* Names();
  // Opens it in the running game scene (in its main menu); false when the scene has no such
  // screen or the name is unknown.
  static bool Open(const std::string& name);
};

}  // namespace velora
