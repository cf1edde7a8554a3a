#pragma once
// What the economy's screens need from the inventory, which lives in a layer above them: the
// experience reward items, the chest game's prize skins, and a model of an item to show on a
// screen. The inventory hands its catalog over when it is in the scene; without one there are
// no reward items (the bar leads to gem chests, the chest game's main prize is the coin pouch)
// and rewards are shown as icons.
#include <string>
#include <vector>

#include "game/economy/chest_game.hpp"
#include "game/economy/level_complete_rewards.hpp"

namespace velora {

class GameObject;
class Transform;
class UiModelView;

class EconomyCatalog {
 public:
  virtual ~EconomyCatalog() = default;

  static EconomyCatalog& Current();
  static void SetCurrent(EconomyCatalog* catalog);  // null: back to the empty catalog

  virtual std::vector<LevelCompleteRewards::RewardItem> RewardItems() const { return {}; }
  virtual std::vector<ChestGame::PrizeSkin> ChestGamePrizes() const { return {}; }
  // A turning 3D model of the named item under `parent` for a screen; null when there is none.
  virtual GameObject* CreateUiModel(const std::string& /*name*/, Transform& /*parent*/) { return nullptr; }
  // Puts the named skin on the player's pawn (after it was claimed and saved).
  virtual void WearOnPlayer(const std::string& /*name*/, bool /*characterSkin*/) {}

  // The named item's model in `view` (the model before it goes), turning when `turning`;
  // `standIn` (the icon shown without a model) is hidden while a model shows. Returns the
  // model, or null when the catalog has none (then the stand-in shows).
  GameObject* ShowUiModel(const std::string& name, UiModelView& view, GameObject* standIn, bool turning);
};

}  // namespace velora
