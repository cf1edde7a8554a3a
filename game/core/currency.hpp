#pragma once
// One saved balance: a currency and its amount. Amounts may hold fractions, since the coin
// bonus upgrade makes single coin pickups worth fractional amounts.
#include "game/economy/currency_ui.hpp"

namespace velora {

struct Currency {
  CurrencyUI::CurrencyType currencyType = CurrencyUI::CurrencyType::Coins;
  double amount = 0.0;

  Currency() = default;
  Currency(CurrencyUI::CurrencyType type, double value) : currencyType(type), amount(value) {}

  template <class Self, class Visit>
  static void VisitFields(Self& self, Visit& visit) {
    visit("currencyType", self.currencyType);
    visit("amount", self.amount);
  }
};

}  // namespace velora
