#pragma once
// The main menu's offer buttons as it drives them: the upgrade buttons (the economy's) and
// the skin offer button (the shop's). Each hands itself to the main menu when it is built.
namespace velora {

class UpgradeButtonView {
 public:
  virtual ~UpgradeButtonView() = default;
  virtual void Refresh() = 0;
  virtual void Setup() = 0;
  // Decides whether this visit the button offers its upgrade for a rewarded ad.
  virtual void CheckIsAdButton() = 0;
  virtual bool upgradeForAd() const = 0;
};

class SkinOfferView {
 public:
  virtual ~SkinOfferView() = default;
  // Prepares the offer; true when there is one to show.
  virtual bool Setup() = 0;
  virtual bool active() const = 0;
  virtual void SetActive(bool active) = 0;
};

}  // namespace velora
