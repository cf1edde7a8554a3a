/*
 * Moves currency in and out of the save and works out what the counters show. A payment can also
 * add to an amount held back for its currency, which Shown subtracts until Land or ReleaseAll
 * lowers it. The held amounts exist only in memory, so the saved balance is complete without them.
 */
#include "game/economy/wallet.hpp"

#include <algorithm>
#include <cmath>

#include "game/core/game_logic.hpp"
#include "game/core/game_logic_links.hpp"
#include "game/core/var.hpp"

namespace velora {
namespace {

double heldBack[2] = {0.0, 0.0};
Wallet::Observer& Observed() {
  static Wallet::Observer observer;
  return observer;
}

double& Held(CurrencyUI::CurrencyType type) { return heldBack[type == CurrencyUI::CurrencyType::Gems ? 1 : 0]; }

}  // namespace

double Wallet::Balance(CurrencyType type) { return Var::gameSaveData().GetCurrency(type); }

bool Wallet::CanAfford(CurrencyType type, double price) { return price >= 0.0 && price <= Balance(type); }

bool Wallet::TrySpend(CurrencyType type, double price) {
  if (!CanAfford(type, price)) return false;
  if (Observed()) Observed()(type, -price);
  GameSaveData& data = Var::gameSaveData();
  data.AddCurrency(type, -price);
  data.Save();
  GameLogic::links().RefreshCurrencyDisplay();
  return true;
}

void Wallet::Pay(CurrencyType type, double amount, bool holdOnScreen) {
  // The negated test also drops NaN, which a plain amount <= 0.0 would let through.
  if (!(amount > 0.0)) return;
  GameSaveData& data = Var::gameSaveData();
  data.AddCurrency(type, amount);
  data.Save();
  if (Observed()) Observed()(type, amount);
  if (holdOnScreen) Held(type) += amount;
  GameLogic::links().RefreshCurrencyDisplay();
}

// The small addend keeps a rounding error from costing a whole unit: 4.9999999999 shows as 5, not
// 4.
double Wallet::Shown(CurrencyType type) { return std::max(0.0, std::floor(Balance(type) - Held(type) + 1e-9)); }

double Wallet::HeldBack(CurrencyType type) { return Held(type); }

void Wallet::Land(CurrencyType type, double units) {
  double& held = Held(type);
  // Negative units count as zero, so a landing cannot raise the hold.
  held = std::max(0.0, held - std::max(0.0, units));
}

void Wallet::ReleaseAll() { heldBack[0] = heldBack[1] = 0.0; }

void Wallet::SetObserver(Observer observer) { Observed() = std::move(observer); }

}  // namespace velora
