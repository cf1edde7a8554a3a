#pragma once
// The economy's view of the inventory: the reward items of the skins content, the chest game's
// prize skins (content/economy/chest_game.json, each a vehicle or character skin by name), a
// display copy of an item's model for a screen, and putting a claimed skin on the player.
#include "game/economy/economy_catalog.hpp"

namespace velora {

class InventoryEconomyCatalog final : public EconomyCatalog {
 public:
  static constexpr const char* CHEST_GAME_FILE = "economy/chest_game.json";

  // Installs the catalog as EconomyCatalog::Current().
  static void Install();

  std::vector<LevelCompleteRewards::RewardItem> RewardItems() const override;
  // Names the content lists that are no skin are reported once, naming the file and the field,
  // and left out.
  std::vector<ChestGame::PrizeSkin> ChestGamePrizes() const override;
  GameObject* CreateUiModel(const std::string& name, Transform& parent) override;
  void WearOnPlayer(const std::string& name, bool characterSkin) override;
};

}  // namespace velora
