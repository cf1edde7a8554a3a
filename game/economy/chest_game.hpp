#pragma once
// The rules of the chest game, apart from its screen: nine chests, three keys per try, two
// more tries for an ad each, and the prize pool [main prize, gems, gems, coins x 6] drawn
// chest by chest. The main prize is an unowned prize skin, or a big pouch of coins once every
// prize skin is owned; it never comes before the try its draw allows, and in the last try it
// always comes, at the latest with the try's last key.
//
// Every change of the save (keys spent, games counted, a skin unlocked, coins and gems paid)
// is written at once.
#include <string>
#include <vector>

#include "game/economy/currency_ui.hpp"

namespace velora {

class Random;

class ChestGame {
 public:
  // The draws the rules make: the game's generator in play, scripted in tests.
  class Dice {
   public:
    virtual ~Dice() = default;
    virtual float Value01() = 0;          // uniform in [0, 1)
    virtual int Range(int a, int b) = 0;  // uniform integer in [a, b)
  };
  class RandomDice final : public Dice {
   public:
    explicit RandomDice(Random& random) : random_(random) {}
    float Value01() override;
    int Range(int a, int b) override;

   private:
    Random& random_;
  };

  enum class ChestPrizeType { Coins = 0, Skin = 1, BigCurrency = 2, Gems = 3 };
  static constexpr int CHEST_COUNT = 9;
  static constexpr int KEYS_PER_TRY = 3;

  // A skin the chest game can give, as the registry lists it.
  struct PrizeSkin {
    std::string name;
    bool characterSkin = false;  // a character skin, else a vehicle skin
  };

  // What opening one chest gives.
  struct Draw {
    ChestPrizeType prize = ChestPrizeType::Coins;
    bool bigReward = false;       // the main prize: the big-reward panel shows
    bool tryOver = false;         // that was the try's last key
  };

  // Spends the held keys, counts the game, chooses the skin to win from `prizeSkins` (those
  // the player owns are out), builds the prize pool and draws which tries the gems and the
  // main prize may come in. Saves.
  void Begin(const std::vector<PrizeSkin>& prizeSkins, const std::vector<int>& randomCurrency, Dice& dice);

  // 1 before any ad, 2 after the first more-keys ad, 3 after the second.
  int TryNumber() const;
  int keyCount() const { return keyCount_; }
  bool HasKeys() const { return keyCount_ > 0; }
  // Spends one key of the try and answers the index of the key slot that goes dark.
  int SpendKey();
  // The prize of the chest just opened with the key spent last (`last`: it was the try's last).
  Draw OpenChest(bool last, Dice& dice);
  // A rewarded more-keys ad was watched: the next try with three keys. False once both extra
  // tries were had.
  bool GetKeys();
  bool CanGetMoreKeys() const { return !secondAdWatched_; }

  // Prize amounts. A coin chest: one of the random amounts times (1 + coin bonus level / 10);
  // a gem chest: a whole number from the configured range, to the nearest multiple of 5; the
  // big pouch: bigRewardCurrency times (1 + the coin bonus value).
  double DrawCoinAmount(Dice& dice) const;
  int DrawGemAmount(Dice& dice) const;
  static double BigCoinAmount();

  // Pays a coin amount: the fraction above the whole coins at once, the whole coins paid and
  // held for their burst. Answers the whole coins the burst shows.
  static int PayCoins(double amount);
  static void PayGems(int amount);
  // The main prize skin becomes owned and worn. Saves.
  void UnlockSkin();

  bool hasSkinToWin() const { return hasSkin_; }
  const PrizeSkin& skinToWin() const { return skinToWin_; }
  const std::vector<ChestPrizeType>& prizes() const { return prizes_; }
  const std::vector<int>& gemIterations() const { return gemIterations_; }
  bool mainPrizeReceived() const { return mainPrizeReceived_; }
  bool rewardInFirstTry() const { return rewardInFirstTry_; }
  bool rewardInSecondTry() const { return rewardInSecondTry_; }

 private:
  void SetWinableItem(const std::vector<PrizeSkin>& prizeSkins);
  bool PoolHolds(ChestPrizeType type) const;
  void Take(ChestPrizeType type);

  int keyCount_ = KEYS_PER_TRY;
  std::vector<ChestPrizeType> prizes_;
  std::vector<int> gemIterations_;
  std::vector<int> currentAmount_;
  PrizeSkin skinToWin_;
  bool hasSkin_ = false;
  bool mainPrizeReceived_ = false;
  bool rewardInFirstTry_ = false;
  bool rewardInSecondTry_ = false;
  bool firstAdWatched_ = false;
  bool secondAdWatched_ = false;
};

}  // namespace velora
