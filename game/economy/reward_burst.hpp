#pragma once
// The crediting side of a reward burst: how many icons fly, what arrives in one step after
// them, and which units each arrival releases on screen. The amount is paid into the save
// when the burst starts (so a crash mid-flight loses nothing) and held back on the counter;
// each landing icon releases one unit, and the remainder above the icon cap is released one
// second of real time after the start. Once everything has arrived, counter and save agree.
#include "game/economy/currency_ui.hpp"

namespace velora {

class RewardBurst {
 public:
  static constexpr int MAX_ICONS = 40;
  static constexpr float REMAINDER_DELAY = 1.0f;  // seconds of real time

  // With `pay` the value is paid and held on screen now; without, the burst only shows units
  // paid before (which the caller held) or none at all.
  RewardBurst(CurrencyUI::CurrencyType type, int value, bool pay);

  CurrencyUI::CurrencyType type() const { return type_; }
  int icons() const { return icons_; }
  int remainder() const { return remainder_; }
  int landed() const { return landed_; }
  bool remainderArrived() const { return remainderArrived_; }
  bool done() const { return landed_ >= icons_ && remainderArrived_; }

  // One icon reached the counter: its unit shows.
  void IconLanded();
  // The part above the icon cap shows at once.
  void RemainderArrived();

 private:
  CurrencyUI::CurrencyType type_;
  int icons_ = 0;
  int remainder_ = 0;
  int landed_ = 0;
  bool remainderArrived_ = false;
};

}  // namespace velora
