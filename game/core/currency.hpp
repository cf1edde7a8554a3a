#pragma once
// One saved balance: a currency and its amount. Amounts may hold fractions, since the coin
// bonus upgrade makes single coin pickups worth fractional amounts. The currencies are the
// record's own enumeration (stored as its integer); the currency display names the same type
// as CurrencyUI::CurrencyType.

namespace velora {

struct Currency {
  enum class CurrencyType { Coins = 0, Gems = 1 };

  CurrencyType currencyType = CurrencyType::Coins;
  double amount = 0.0;

  Currency() = default;
  Currency(CurrencyType type, double value) : currencyType(type), amount(value) {}

  template <class Self, class Visit>
  static void VisitFields(Self& self, Visit& visit) {
    visit("currencyType", self.currencyType);
    visit("amount", self.amount);
  }
};

}  // namespace velora
