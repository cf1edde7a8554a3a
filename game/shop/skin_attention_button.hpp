#pragma once
// The skin offer on the main menu: from time to time it offers one skin the player can afford
// now, or one unlockable by an ad, or, when there is none, a pouch of gems for an ad. It stays
// for a few main-menu visits; taking it opens the reward pop-up with it. The offer lives for
// the run of the application (it survives scene reloads, not a restart).
#include <optional>
#include <string>

#include "engine/core/random.hpp"
#include "engine/scene/component.hpp"
#include "game/economy/rewarded_ad_flow.hpp"
#include "game/screens/main_menu_offers.hpp"

namespace velora {

class GameObject;
class InventoryItem;
class MainMenu;
class RectTransform;
class UiAnimator;
class UiButton;
class UiImage;
class UiModelView;
class UiText;

class SkinAttentionButton : public ComponentOf<SkinAttentionButton>, public SkinOfferView {
 public:
  static constexpr const char* AD_PLACE = "ad_rewarded_skin_attention_claim";

  // What is on offer: a skin by name, or the pouch of gems.
  struct Offer {
    bool gemPouch = false;
    std::string name;
    bool characterSkin = false;
    bool operator==(const Offer& o) const {
      return gemPouch == o.gemPouch && name == o.name && characterSkin == o.characterSkin;
    }
  };
  static inline std::optional<Offer> attentionItem;
  static inline int skinAttentionShowCont = 0;

  // Scene data.
  UiModelView* previewImage = nullptr;  // the item's model (the gem pouch's icon otherwise)
  UiImage* pouchImage = nullptr;
  GameObject* adContent = nullptr;
  GameObject* currencyContent = nullptr;
  UiText* currencyText = nullptr;
  UiImage* currencyIcon = nullptr;
  UiButton* button = nullptr;
  UiText* notEnoughText = nullptr;
  UiAnimator* notEnoughAnimator = nullptr;
  MainMenu* mainMenu = nullptr;

  SkinAttentionButton() = default;
  SkinAttentionButton(const SkinAttentionButton& other);

  // SkinOfferView: the main menu's call at every opening.
  bool Setup() override;
  bool active() const override;
  void SetActive(bool active) override;

  void ButtonPressed();
  void UnlockForAd();
  // Takes the price when the wallet still covers it (the offer was chosen visits ago); when it
  // does not, the purchase is refused with the "notEnough" feedback and nothing changes.
  void UnlockForCurrency();
  void UnlockItem();
  void Reset();
  static bool IsAdAvailable();

  // The candidates by the offer's rule, shuffled by `random`: with an ad available the skins
  // unlockable by an ad now and not owned; else the currency skins not owned whose price the
  // wallet holds. None: the gem pouch.
  static Offer ChooseItem(bool adAvailable, Random& random);
  // The template of an offered skin (none for the gem pouch or an unknown name).
  static const InventoryItem* ItemOf(const Offer& offer);
  static bool IsAdOffer(const Offer& offer);
  static bool Owned(const Offer& offer);
  // A new run of the application: no offer, the generator seeded afresh.
  static void ResetRunState();
  static Random& OfferRandom();

 private:
  void SetButtonData();
  void ShowModel(const InventoryItem* item);
  GameObject* model_ = nullptr;
  std::unique_ptr<RewardedAdFlow> adFlow_ = std::make_unique<RewardedAdFlow>();
};

}  // namespace velora
