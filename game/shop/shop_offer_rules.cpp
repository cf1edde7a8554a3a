/*
 * Rotates the shop's free offer and works out its payout, text, input block and height. The
 * rotation is shared static state that changes in Advance and Reset; the other functions depend on
 * their arguments, the configuration and the upgrades.
 */
#include "game/shop/shop_offer_rules.hpp"

#include <algorithm>
#include <stdexcept>

#include "game/core/var.hpp"
#include "game/economy/number_format.hpp"
#include "game/services/orvanta.hpp"

namespace velora {

ShopOfferRules::ShopOfferType ShopOfferRules::Advance(int frequency) {
  // With a frequency of 2 after a reset, the calls return Gems, Gems, ComingSoon, ComingSoon,
  // Coins, Coins. At zero or below the face changes on each call, so the first one already returns
  // ComingSoon.
  if (currentOfferShowCount < frequency) {
    ++currentOfferShowCount;
    return currentOfferType;
  }
  switch (currentOfferType) {
    case ShopOfferType::Gems: currentOfferType = ShopOfferType::ComingSoon; break;
    case ShopOfferType::ComingSoon: currentOfferType = ShopOfferType::Coins; break;
    case ShopOfferType::Coins: currentOfferType = ShopOfferType::Gems; break;
  }
  // Starts at 1 because this call already shows the new face once.
  currentOfferShowCount = 1;
  return currentOfferType;
}

void ShopOfferRules::Reset() {
  currentOfferType = ShopOfferType::Gems;
  currentOfferShowCount = 0;
}

int ShopOfferRules::CoinAmount() {
  const double bonus = Var::GetUpgradeValue(Var::UpgradeType::CoinBonus);
  // The cast drops the fraction: 150 coins with a bonus of 1.25 make 187.5 and pay 187.
  return static_cast<int>(static_cast<double>(Orvanta::gameConfig().shopCoinOfferValue) * bonus);
}

int ShopOfferRules::GemAmount() { return Orvanta::gameConfig().shopGemOfferValue; }

std::string ShopOfferRules::ValueText(ShopOfferType type) {
  if (type == ShopOfferType::Coins) return "+" + ShortNumber(CoinAmount()) + " coin";
  if (type == ShopOfferType::Gems) return "+" + std::to_string(GemAmount()) + " gem";
  return "";
}

int ShopOfferRules::Amount(ShopOfferType type) {
  if (type == ShopOfferType::Gems) return GemAmount();
  if (type == ShopOfferType::Coins) return CoinAmount();
  throw std::out_of_range("ShopOfferRules::Amount: the coming-soon face pays nothing");
}

Currency::CurrencyType ShopOfferRules::CurrencyOf(ShopOfferType type) {
  // ComingSoon also maps to Gems here, while Amount throws for it.
  return type == ShopOfferType::Coins ? Currency::CurrencyType::Coins : Currency::CurrencyType::Gems;
}

// 10 units block for 1.45 s, 40 or more for 2.05 s, and a negative amount counts as 0.
float ShopOfferRules::BlockSeconds(int amount) { return 1.25f + 0.02f * static_cast<float>(std::clamp(amount, 0, 40)); }

float ShopOfferRules::Height(ShopOfferType type) { return type == ShopOfferType::ComingSoon ? 580.0f : 465.0f; }

}  // namespace velora
