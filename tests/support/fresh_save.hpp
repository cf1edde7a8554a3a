#pragma once
// A default save for as long as a test fixture lives, and the coin balance it holds.
#include "game/core/var.hpp"

namespace velora {

// Declared after the fixture's stage, it resets the save once the stage is built and again
// before the stage goes, so no test sees another's coins.
struct FreshSave {
  FreshSave() { Var::gameSaveData() = GameSaveData(); }
  ~FreshSave() { Var::gameSaveData() = GameSaveData(); }
  FreshSave(const FreshSave&) = delete;
  FreshSave& operator=(const FreshSave&) = delete;
};

// The saved coin balance, fractions included.
inline double CoinBalance() {
  for (const Currency& c : Var::gameSaveData().currency)
    if (c.currencyType == Currency::CurrencyType::Coins) return c.amount;
  return 0.0;
}

}  // namespace velora
