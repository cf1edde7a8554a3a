#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "game/scene/game_var_links.hpp"
#include "game/shop/inventory_economy_catalog.hpp"

using namespace velora;

// The lists the economy hands out come from the shipped content through the links the game
// installs: every name is a skin of the right kind.
TEST(EconomyCatalog, TheShippedRewardItemsAndChestPrizesAreSkins) {
  Log::Clear();
  InventoryEconomyCatalog catalog;
  const std::vector<LevelCompleteRewards::RewardItem> rewards = catalog.RewardItems();
  std::vector<std::string> names;
  for (const auto& item : rewards) names.push_back(item.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Surfboard", "Pirate", "Unicycle", "Zombie", "Wizard"}));
  EXPECT_FALSE(rewards[0].characterSkin);
  EXPECT_TRUE(rewards[1].characterSkin);
  EXPECT_EQ(GameVarLinks().RewardItemNames(), names) << "the save's reward grants read the same list";

  const std::vector<ChestGame::PrizeSkin> prizes = catalog.ChestGamePrizes();
  ASSERT_EQ(prizes.size(), 6u);
  EXPECT_EQ(prizes[0].name, "Bathtub");
  EXPECT_FALSE(prizes[0].characterSkin);
  EXPECT_EQ(prizes[1].name, "Knight");
  EXPECT_TRUE(prizes[1].characterSkin);
  EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
}
