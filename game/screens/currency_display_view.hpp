#pragma once
// The currency display (coins and gems counters, top right) as the UI root drives it. The
// economy's counters implement it and hand themselves to the UI root (GameUI::currency);
// without them the UI root only shows and hides the display's object.
namespace velora {

class CurrencyDisplayView {
 public:
  virtual ~CurrencyDisplayView() = default;
  virtual void ShowCoins() = 0;
  virtual void ShowGems() = 0;
  virtual void HideGems() = 0;
  virtual void ShowBonusCurrency() = 0;
  virtual void HideBonusCurrency(bool useAnimation) = 0;
  virtual void Refresh() = 0;
};

}  // namespace velora
