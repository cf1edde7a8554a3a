#pragma once
// The player's balances as the economy pays and charges them. Every change is written to the
// save at once, so a reward is never lost to a crash once it is paid; a charge the balance
// cannot cover is refused and changes nothing.
//
// A paid amount can be held back on screen while its icons fly into the counter: the saved
// balance already holds it, the counters show the balance less what is still in flight, and
// each landing icon releases its unit. When the last icon lands, screen and save agree.
#include <functional>

#include "game/economy/currency_ui.hpp"

namespace velora {

class Wallet {
 public:
  using CurrencyType = CurrencyUI::CurrencyType;

  // The balance in whole units, as the save reads it.
  static double Balance(CurrencyType type);
  static bool CanAfford(CurrencyType type, double price);
  // Takes `price` and saves when the balance covers it; false and no change otherwise (the
  // caller shows the "notEnough" feedback). A negative price is refused.
  static bool TrySpend(CurrencyType type, double price);
  // Adds `amount` and saves at once; with `holdOnScreen` the counters keep showing the old
  // balance for these units until they land. Negative amounts are ignored (use TrySpend).
  static void Pay(CurrencyType type, double amount, bool holdOnScreen);

  // What the counters show: the balance less the units still in flight, never below zero.
  static double Shown(CurrencyType type);
  static double HeldBack(CurrencyType type);
  // Units arrived in the counter; never releases more than is held.
  static void Land(CurrencyType type, double units);
  // Nothing is in flight any more (a new scene: the icons died with the old one).
  static void ReleaseAll();

  // Told of every payment once it is saved and of every charge before it is saved, so a log
  // it keeps never claims more than the save holds (the runner's --economy-log). Null: none.
  using Observer = std::function<void(CurrencyType type, double change)>;
  static void SetObserver(Observer observer);
};

}  // namespace velora
