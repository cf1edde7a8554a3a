#pragma once
// The shop's free-currency offer: which face it shows (the rotation over shop openings) and
// what each face pays. The rotation lives for the run of the application (it survives scene
// reloads, not a restart) and is not saved.
#include <string>

#include "game/core/currency.hpp"

namespace velora {

struct ShopOfferRules {
  // ShopScreen.ShopOfferType.
  enum class ShopOfferType { ComingSoon = 0, Coins = 1, Gems = 2 };

  static inline ShopOfferType currentOfferType = ShopOfferType::Gems;
  static inline int currentOfferShowCount = 0;

  // One shop opening: the same face `frequency` openings in a row, then the next in the cycle
  // Gems -> ComingSoon -> Coins -> Gems. Returns the face to show.
  static ShopOfferType Advance(int frequency);
  static void Reset();  // a new run of the application

  // The coin face's amount: the configured coins times the coin bonus upgrade, truncated.
  static int CoinAmount();
  static int GemAmount();
  // "+100 gem" / "+150 coin" (the coin amount in the short-number format).
  static std::string ValueText(ShopOfferType type);
  // The amount and currency a face pays; the coming-soon face pays nothing (out_of_range).
  static int Amount(ShopOfferType type);
  static Currency::CurrencyType CurrencyOf(ShopOfferType type);
  // How long the UI takes no input while the amount flies in: 1.25 s + 0.02 s a unit, units
  // counted up to 40 (at most 2.05 s).
  static float BlockSeconds(int amount);
  // The element's height for a face: 580 for coming soon, 465 otherwise.
  static float Height(ShopOfferType type);
};

}  // namespace velora
