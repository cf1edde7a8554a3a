#pragma once
// The currency display. Its enumeration of currencies is shared by the save data (balances
// are stored per type, as the integer value) and by every screen that pays or charges; the
// display component itself joins this class when the currency screens are built.

namespace velora {

class CurrencyUI {
 public:
  enum class CurrencyType { Coins = 0, Gems = 1 };
};

}  // namespace velora
