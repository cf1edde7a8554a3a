#pragma once
// The currency display. Its currencies are those of the saved balance record, so the save data
// never depends on the display; the display component itself joins this class when the
// currency screens are built.
#include "game/core/currency.hpp"

namespace velora {

class CurrencyUI {
 public:
  using CurrencyType = Currency::CurrencyType;
};

}  // namespace velora
