#pragma once
// Everything the player can own or wear: a vehicle skin, a character skin or the gem chest
// shown when a reward is currency. An item is known everywhere by its object name; the save
// data keeps names only. The item's template carries its model; the game shows copies of it
// in the race, on the shop's tiles, in the reward pop-up and on the level complete screen.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/component.hpp"
#include "game/core/currency.hpp"

namespace velora {

class MeshRenderer;
struct TeamSkin;

class InventoryItem : public Component {
 public:
  enum class UnlockType { AlwaysUnlocked = 0, AfterLevel = 1, AfterXpLevel = 2 };
  enum class UnlockConditionType { Currency = 0, Ad = 1, Free = 2 };
  enum class CollectionType {
    Classic = 0, Wacky = 1, Special = 2, Skateboards = 3, Beach = 4, Secret = 5, Vexonauts = 6,
    Hoverboards = 7, Segway = 8, Wheely = 9,
  };
  static constexpr int COLLECTION_COUNT = 10;

  // Where the model stands when it is shown as a reward: Euler degrees, uniform scale.
  struct Orientation {
    Vec3 position{0.0f};
    Vec3 rotation{0.0f};
    float scale = 1.0f;
  };

  // The render queue the game draws item models over the UI with.
  static constexpr int UI_RENDER_QUEUE = 4900;
  // The shader float that fades an item's model with the screen it is shown on.
  static constexpr const char* VISIBILITY_FLOAT = "_Visibility";

  CollectionType collectionType = CollectionType::Classic;
  UnlockConditionType unlockCondition = UnlockConditionType::Currency;
  UnlockType unlockType = UnlockType::AlwaysUnlocked;
  Currency::CurrencyType currencyType = Currency::CurrencyType::Coins;
  // The price in currencyType for Currency items; the completed levels needed for Ad items
  // that unlock AfterLevel.
  int price = 100;
  bool isSecret = false;  // the shop hides it until it is owned
  Orientation levelCompleteScreenOrientation{Vec3(0.0f, -115.0f, 0.0f), Vec3(0.0f, 160.0f, 0.0f), 200.0f};
  std::vector<MeshRenderer*> teamColorRenderers;  // take the team skin's material
  TexturePtr previewImage;                        // the shop tile's picture; none: the tile shows the model
  // Filled by SetupForUI.
  std::vector<Material*> meshMaterials;
  std::vector<MeshRenderer*> renderers;

  InventoryItem() = default;
  // Settings only: a copy binds its own renderers (teamColorRenderers are rebound by the
  // model's builder tag, see BindTeamColorRenderers).
  InventoryItem(const InventoryItem& other);

  // The item's name: its object's name ("Wheel", "Stickman").
  const std::string& itemName() const;

  // True when the item may be unlocked by watching an ad now: an Ad item after `price`
  // completed levels (AfterLevel), or while its name is among the save's unlockedAdSkins
  // (AfterXpLevel). False for every other combination.
  bool IsUnlocked() const;
  // The same rule on explicit inputs, for the shop's and the economy's own checks.
  static bool IsUnlockedBy(UnlockConditionType condition, UnlockType type, int price, int completedLevels,
                           bool grantedByExperience);

  // Every team-colour renderer gets the team's material as its shared material; none keeps
  // the item's own look.
  void SetTeamSkin(const TeamSkin* newSkin);

  // Prepares a display copy for drawing over the UI at `renderQueue` (the game passes
  // UI_RENDER_QUEUE): blob shadows (objects tagged "Shadow") are switched off, and every
  // renderer gets materials of its own, listed once in meshMaterials, at that queue.
  virtual void SetupForUI(int renderQueue);
  // Sets "_Visibility" on every material SetupForUI listed; screens call it every frame with
  // their group alpha so the model fades with them.
  void SetVisibility(float alpha);

  // The renderers of this item's tree that its builder marked as team-coloured.
  static constexpr const char* TEAM_COLOR_TAG = "TeamColor";
  void BindTeamColorRenderers();

  static const char* CollectionName(CollectionType type);
  static const char* UnlockConditionName(UnlockConditionType type);
  static const char* UnlockTypeName(UnlockType type);
};

}  // namespace velora
