/*
 * Drives ChestGame through a scripted Dice so that the order of prizes is fixed, and checks both
 * the live game and the save file written to disk. Begin consumes the first rolls to place the
 * gems and the main prize; later rolls decide how lucky each opened chest is. A game then runs as
 * up to three tries of three keys, with GetKeys between tries, and nine chests use up the pool.
 * The final test swaps the script for a seeded generator and measures the gem placement over many
 * games.
 */
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/storage/json_record.hpp"
#include "game/core/var.hpp"
#include "game/economy/chest_game.hpp"
#include "game/economy/wallet.hpp"
#include "game/services/orvanta.hpp"
#include "support/var_fixture.hpp"

using namespace velora;
using velora::test::VarFixture;
using Prize = ChestGame::ChestPrizeType;
using Type = CurrencyUI::CurrencyType;

namespace {

// Draws in the order the test lists them; an exhausted script answers 0.9 ("not lucky").
class ScriptedDice : public ChestGame::Dice {
 public:
  // One queue serves both Begin and OpenChest, so rolls left over from Begin would be used by the
  // first chests. Tests assign a whole new list between phases, which drops any leftovers.
  std::deque<float> values;
  std::deque<int> ranges;  // offsets above `a`
  float Value01() override {
    if (values.empty()) return 0.9f;
    const float v = values.front();
    values.pop_front();
    return v;
  }
  // The upper bound is exclusive, so an offset that is too large is clamped to b - 1; an empty
  // script gives the lowest value.
  int Range(int a, int b) override {
    if (ranges.empty()) return a;
    const int offset = ranges.front();
    ranges.pop_front();
    return std::min(a + offset, b - 1);
  }
};

const std::vector<ChestGame::PrizeSkin> PRIZE_SKINS = {{"Scooter", false}, {"Ninja", true}, {"Car", false}};
// Order matters here: the amounts test picks by index, and offset 4 means 95.
const std::vector<int> AMOUNTS = {20, 35, 75, 80, 95, 90, 95, 100};

class ChestGameTest : public VarFixture {
 protected:
  // Wallet is reached through static calls, so its holds are cleared on both sides of a test, or
  // one test's pending coins could change what the next sees as shown.
  void SetUp() override {
    VarFixture::SetUp();
    Wallet::ReleaseAll();
    Var::gameSaveData().keyCount = 3;
  }
  void TearDown() override {
    Wallet::ReleaseAll();
    VarFixture::TearDown();
  }
  // Parses the file again rather than reading Var, so an expectation on it proves the change was
  // really saved.
  static GameSaveData Saved() { return json_record::FromText<GameSaveData>(ReadFile(SavePath())); }

  // Opens one chest the way the screen does: a key, then the draw.
  Prize Open(ChestGame& game) {
    // The key must go first: HasKeys is then false exactly on the try's last key, so three chests
    // pass false, false, true as the last-key flag.
    game.SpendKey();
    return game.OpenChest(!game.HasKeys(), dice).prize;
  }
  std::vector<Prize> OpenTry(ChestGame& game) {
    std::vector<Prize> prizes;
    for (int i = 0; i < 3; ++i) prizes.push_back(Open(game));
    return prizes;
  }

  ScriptedDice dice;
};

}  // namespace

TEST_F(ChestGameTest, BeginningSpendsTheKeysCountsTheGameAndFillsNinePrizes) {
  ChestGame game;
  dice.values = {0.1f, 0.5f};  // gems: try 1, try 3
  game.Begin(PRIZE_SKINS, AMOUNTS, dice);
  EXPECT_EQ(game.prizes(), (std::vector<Prize>{Prize::Skin, Prize::Gems, Prize::Gems, Prize::Coins, Prize::Coins,
                                                Prize::Coins, Prize::Coins, Prize::Coins, Prize::Coins}));
  EXPECT_EQ(game.gemIterations(), (std::vector<int>{1, 3}));
  EXPECT_EQ(game.skinToWin().name, "Scooter");
  EXPECT_TRUE(game.rewardInSecondTry()) << "the first chest game keeps the main prize for the second try";
  // The save's keys drop to zero as soon as the game begins; from there the chests are paid from
  // the game's own key count.
  const GameSaveData saved = Saved();
  EXPECT_EQ(saved.keyCount, 0);
  EXPECT_EQ(saved.chestGamesPlayed, 1);
}

TEST_F(ChestGameTest, TheSkinToWinWalksTheUnownedPrizeSkinsByGamesPlayed) {
  struct Case {
    int gamesPlayed;
    std::vector<std::string> ownedVehicles;
    bool skin;
    const char* name;
  };
  // The index is the games played before this one, modulo the number of skins still unowned. With
  // Scooter owned, Ninja and Car remain, and 1 mod 2 = 1 gives Car; with only Ninja left, 2 mod 1
  // = 0 gives Ninja.
  const Case cases[] = {
      {0, {}, true, "Scooter"},  {1, {}, true, "Ninja"},           {7, {}, true, "Ninja"},  // 7 mod 3 = 1
      {1, {"Scooter"}, true, "Car"}, {2, {"Scooter", "Car"}, true, "Ninja"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gamesPlayed);
    // A fresh save for each case keeps one case's unlocked vehicles from shrinking the next case's
    // list.
    Var::gameSaveData() = GameSaveData();
    Var::gameSaveData().chestGamesPlayed = c.gamesPlayed;
    for (const std::string& name : c.ownedVehicles) Var::gameSaveData().unlockedVehicles.push_back(name);
    ChestGame game;
    game.Begin(PRIZE_SKINS, AMOUNTS, dice);
    EXPECT_EQ(game.hasSkinToWin(), c.skin);
    EXPECT_EQ(game.skinToWin().name, c.name);
  }
  Var::gameSaveData() = GameSaveData();
  Var::gameSaveData().unlockedVehicles = {"Scooter", "Car"};
  Var::gameSaveData().unlockedCharSkins = {"Ninja"};
  ChestGame game;
  game.Begin(PRIZE_SKINS, AMOUNTS, dice);
  EXPECT_FALSE(game.hasSkinToWin());
  EXPECT_EQ(game.prizes().front(), Prize::BigCurrency) << "every prize skin owned: the big coin pouch";
}

TEST_F(ChestGameTest, TheFirstGameGivesTheMainPrizeOnlyInTheSecondTryAndThenClearsItsFlag) {
  ChestGame game;
  dice.values = {0.9f, 0.9f};  // both gems in try 3
  game.Begin(PRIZE_SKINS, AMOUNTS, dice);
  dice.values = {0.0f, 0.0f, 0.0f};  // try 1: every chest lucky, yet no main prize
  EXPECT_EQ(OpenTry(game), (std::vector<Prize>{Prize::Coins, Prize::Coins, Prize::Coins}));
  EXPECT_TRUE(Saved().chestGameFirstPlay);
  ASSERT_TRUE(game.GetKeys());
  EXPECT_EQ(game.TryNumber(), 2);
  dice.values = {0.9f, 0.2f};  // not lucky, then lucky
  EXPECT_EQ(Open(game), Prize::Coins);
  // The comma operator spends the key before the draw, as Open does, but keeps the whole Draw so
  // bigReward can be checked. This is the second of three keys, so the last-key flag is false and
  // the luck comes from the 0.2 alone.
  const ChestGame::Draw big = (game.SpendKey(), game.OpenChest(false, dice));
  EXPECT_EQ(big.prize, Prize::Skin);
  EXPECT_TRUE(big.bigReward);
  // Drawing the main prize already saves the cleared flag; the skin itself is granted by the
  // separate UnlockSkin call below.
  EXPECT_FALSE(Saved().chestGameFirstPlay);
  game.UnlockSkin();
  EXPECT_EQ(Saved().currentSkinName, "Scooter");
  EXPECT_EQ(Saved().unlockedVehicles, (std::vector<std::string>{"Skateboard", "Scooter"}));
}

TEST_F(ChestGameTest, InTheLastTryLuckAloneGivesTheMainPrize) {
  // With the first-play rule off, the third roll given to Begin settles whether the main prize is
  // placed in an early try.
  Var::gameSaveData().chestGameFirstPlay = false;
  ChestGame game;
  dice.values = {0.1f, 0.1f, 0.9f};  // both gems in try 1; the main prize in neither of the first tries
  game.Begin(PRIZE_SKINS, AMOUNTS, dice);
  EXPECT_FALSE(game.rewardInFirstTry());
  EXPECT_FALSE(game.rewardInSecondTry());
  // Unlucky draws: the due gem comes with the try's last key, the second gem waits for try 1
  // no more, and the main prize is not allowed yet.
  EXPECT_EQ(OpenTry(game), (std::vector<Prize>{Prize::Coins, Prize::Coins, Prize::Gems}));
  game.GetKeys();
  EXPECT_EQ(OpenTry(game), (std::vector<Prize>{Prize::Coins, Prize::Coins, Prize::Coins}));
  game.GetKeys();
  EXPECT_FALSE(game.GetKeys()) << "two extra tries at most";
  EXPECT_FALSE(game.mainPrizeReceived());
  // Five coins and one gem are gone by now, leaving the skin, one coin and one gem. The lucky roll
  // takes the skin, then the unlucky 0.9 rolls take the coin and finally the gem.
  dice.values = {0.2f};  // lucky at once
  EXPECT_EQ(OpenTry(game), (std::vector<Prize>{Prize::Skin, Prize::Coins, Prize::Gems}))
      << "the stale gem comes only as the pool's last prize";
  EXPECT_TRUE(game.prizes().empty());
}

TEST_F(ChestGameTest, AMainPrizeOnTheLastChestOfTheGemsTryStopsTheGemDraws) {
  Var::gameSaveData().chestGameFirstPlay = false;
  ChestGame game;
  dice.values = {0.3f, 0.3f, 0.1f};  // gems both in try 2, the main prize in try 2
  game.Begin(PRIZE_SKINS, AMOUNTS, dice);
  EXPECT_TRUE(game.rewardInSecondTry());
  EXPECT_EQ(OpenTry(game), (std::vector<Prize>{Prize::Coins, Prize::Coins, Prize::Coins}));
  game.GetKeys();
  // Unlucky twice; the last key is lucky by rule and the main prize takes it before the gem.
  EXPECT_EQ(OpenTry(game), (std::vector<Prize>{Prize::Coins, Prize::Coins, Prize::Skin}));
  EXPECT_EQ(game.gemIterations(), (std::vector<int>{2, 2})) << "the due gem never dropped";
  game.GetKeys();
  // Try 1 took three coins and try 2 took two and the skin, so one coin and two gems are left for
  // these three chests.
  dice.values = {0.0f, 0.0f, 0.0f};  // lucky every time: still no gem draw in try 3
  const std::vector<Prize> third = OpenTry(game);
  EXPECT_EQ(third.front(), Prize::Coins);
  EXPECT_EQ(game.gemIterations(), (std::vector<int>{2, 2}));
  // Only once the coins run out do the two gems come, as the pool's leftovers.
  EXPECT_EQ(third, (std::vector<Prize>{Prize::Coins, Prize::Gems, Prize::Gems}));
}

TEST_F(ChestGameTest, ChestsWithoutKeysSpendNothingAndNineChestsEmptyThePool) {
  ChestGame game;
  // Nothing is scripted, so every roll is 0.9, yet the main prize must still have come by the
  // ninth chest.
  game.Begin(PRIZE_SKINS, AMOUNTS, dice);
  OpenTry(game);
  EXPECT_FALSE(game.HasKeys());
  EXPECT_EQ(game.SpendKey(), -1) << "no key left: nothing is spent";
  EXPECT_EQ(game.keyCount(), 0);
  game.GetKeys();
  OpenTry(game);
  game.GetKeys();
  OpenTry(game);
  EXPECT_TRUE(game.prizes().empty());
  EXPECT_TRUE(game.mainPrizeReceived());
}

TEST_F(ChestGameTest, PrizeAmountsFollowTheUpgradeAndTheConfiguredRange) {
  ChestGame game;
  game.Begin(PRIZE_SKINS, AMOUNTS, dice);
  // Set after Begin on purpose: the amount is worked out from the upgrade level at the time of the
  // draw, here 95 * 1.3 = 123.5.
  Var::gameSaveData().flipRewardUpgradeLevel = 3;
  dice.ranges = {4};  // 95
  const double coins = game.DrawCoinAmount(dice);
  EXPECT_DOUBLE_EQ(coins, 95 * 1.3);
  EXPECT_EQ(ChestGame::PayCoins(coins), 123);
  EXPECT_DOUBLE_EQ(Saved().currency.front().amount, 123.5) << "the fraction at once, the whole part for the burst";
  EXPECT_DOUBLE_EQ(Wallet::Shown(Type::Coins), 0) << "the whole part shows as its icons land";

  // Gems: each draw from 10 to 50 goes to the nearest multiple of five.
  std::map<int, int> counts;
  // The 41 offsets cover 10 to 50. Only 10 to 12 round to 10 and 48 to 50 to 50, while each of the
  // seven inner multiples gets five values, such as 28 to 32 for 30: 3 + 3 + 7 * 5 = 41.
  for (int offset = 0; offset <= 40; ++offset) {
    dice.ranges = {offset};
    ++counts[game.DrawGemAmount(dice)];
  }
  EXPECT_EQ(counts[10], 3);
  EXPECT_EQ(counts[50], 3);
  EXPECT_EQ(counts[30], 5);
  EXPECT_EQ(counts.size(), 9u);

  Var::gameSaveData().flipRewardUpgradeLevel = 1;
  EXPECT_DOUBLE_EQ(ChestGame::BigCoinAmount(), 1000.0);
}

TEST_F(ChestGameTest, WithTheGamesGeneratorGemTriesFollowTheConfiguredChances) {
  // The fixed seed makes the run repeatable, so the tolerance cannot fail by chance from one run
  // to the next.
  Random random(7);
  ChestGame::RandomDice dice(random);
  // Tries are numbered from 1, so slot 0 stays empty and the try number indexes directly.
  int tries[4] = {0, 0, 0, 0};
  for (int i = 0; i < 300; ++i) {
    // Begin empties the saved keys, so each round has to refill them.
    Var::gameSaveData().keyCount = 3;
    ChestGame game;
    game.Begin(PRIZE_SKINS, AMOUNTS, dice);
    for (const int t : game.gemIterations()) ++tries[t];
  }
  // Two gems in each of 300 games make 600 placements, the divisor for each share.
  EXPECT_NEAR(tries[1] / 600.0, 0.15, 0.06);
  EXPECT_NEAR(tries[2] / 600.0, 0.30, 0.06);
  EXPECT_NEAR(tries[3] / 600.0, 0.55, 0.06);
}
