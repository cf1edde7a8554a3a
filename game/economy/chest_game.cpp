/*
 * Plays out one chest game: it builds a prize pool, decides in advance which tries may bring gems
 * and the main prize, then draws a prize for each opened chest. Begin must come first, because it
 * replaces the whole object and fills the pool. For each chest the caller spends a key and then
 * asks for the prize, saying whether that key was the last; GetKeys opens the next try. A draw
 * pays nothing by itself: amounts, payment and the skin unlock are separate calls.
 */
#include "game/economy/chest_game.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/random.hpp"
#include "game/core/var.hpp"
#include "game/economy/upgrade_button.hpp"
#include "game/economy/wallet.hpp"
#include "game/services/orvanta.hpp"

namespace velora {

float ChestGame::RandomDice::Value01() { return random_.Value01(); }
int ChestGame::RandomDice::Range(int a, int b) { return random_.Range(a, b); }

void ChestGame::Begin(const std::vector<PrizeSkin>& prizeSkins, const std::vector<int>& randomCurrency,
                      Dice& dice) {
  GameSaveData& save = Var::gameSaveData();
  // Clears the saved keys only; the three keys of the first try come from the fresh object
  // assigned next.
  save.keyCount = 0;
  *this = ChestGame();
  SetWinableItem(prizeSkins);  // saves, with the spent keys

  // The main prize goes in first, so it is also the first to be handed out when OpenChest falls
  // back to the front of the pool.
  prizes_.push_back(hasSkin_ ? ChestPrizeType::Skin : ChestPrizeType::BigCurrency);
  currentAmount_ = randomCurrency;
  prizes_.push_back(ChestPrizeType::Gems);
  prizes_.push_back(ChestPrizeType::Gems);
  while (static_cast<int>(prizes_.size()) < CHEST_COUNT) prizes_.push_back(ChestPrizeType::Coins);

  const OrvantaGameConfig& config = Orvanta::gameConfig();
  for (int i = 0; i < 2; ++i) {
    const float r = dice.Value01();
    // One draw is split into three bands. With chances 0.3 and 0.4, a draw of 0.5 lands in the
    // second band and gives try 2.
    if (r < config.chestGameGemsChanceFirstTry)
      gemIterations_.push_back(1);
    else if (r < config.chestGameGemsChanceFirstTry + config.chestGameGemsChanceSecondTry)
      gemIterations_.push_back(2);
    else
      gemIterations_.push_back(3);
  }
  // OpenChest looks only at the front entry, so an unsorted 3 before a 1 would hold back the gems
  // of the first try.
  std::sort(gemIterations_.begin(), gemIterations_.end());

  // A first game always allows the main prize in the second try, without a draw.
  if (save.chestGameFirstPlay) {
    rewardInSecondTry_ = true;
  } else {
    const float r = dice.Value01();
    if (r < config.chestRewardChanceFirstTry)
      rewardInFirstTry_ = true;
    else if (r < config.chestRewardChanceFirstTry + config.chestRewardChanceSecondTry)
      rewardInSecondTry_ = true;
  }
}

void ChestGame::SetWinableItem(const std::vector<PrizeSkin>& prizeSkins) {
  GameSaveData& save = Var::gameSaveData();
  std::vector<PrizeSkin> candidates = prizeSkins;
  auto removeFirstNamed = [&candidates](const std::string& name) {
    const auto found = std::find_if(candidates.begin(), candidates.end(),
                                    [&name](const PrizeSkin& skin) { return skin.name == name; });
    if (found != candidates.end()) candidates.erase(found);
  };
  // Removal works on a copy and keeps the order, which the index below relies on.
  for (const std::string& name : save.unlockedCharSkins) removeFirstNamed(name);
  for (const std::string& name : save.unlockedVehicles) removeFirstNamed(name);
  hasSkin_ = !candidates.empty();
  if (hasSkin_) {
    const int count = static_cast<int>(candidates.size());
    // Steps through the unowned skins from game to game: with 4 candidates and 6 games played, the
    // index is 2. The check for an empty list above also prevents a modulo by zero.
    const int index = save.chestGamesPlayed < count ? save.chestGamesPlayed : save.chestGamesPlayed % count;
    skinToWin_ = candidates[static_cast<size_t>(index)];
  }
  save.chestGamesPlayed += 1;
  save.Save();
}

int ChestGame::TryNumber() const { return secondAdWatched_ ? 3 : firstAdWatched_ ? 2 : 1; }

// Three keys give slots 2, 1 and 0 in turn; -1 means there was no key to spend.
int ChestGame::SpendKey() {
  if (keyCount_ <= 0) return -1;
  keyCount_ -= 1;
  return keyCount_;
}

bool ChestGame::PoolHolds(ChestPrizeType type) const {
  return std::find(prizes_.begin(), prizes_.end(), type) != prizes_.end();
}

void ChestGame::Take(ChestPrizeType type) {
  const auto found = std::find(prizes_.begin(), prizes_.end(), type);
  if (found != prizes_.end()) prizes_.erase(found);
}

ChestGame::Draw ChestGame::OpenChest(bool last, Dice& dice) {
  Draw draw;
  draw.tryOver = last;
  const int tryNumber = TryNumber();
  if (!mainPrizeReceived_) {
    // The dice are rolled before last is considered, so the number of draws does not depend on it.
    // Scripted dice must supply this value too.
    const bool lucky = dice.Value01() < 0.5f || last;
    bool give = false;
    if (tryNumber == 1) {
      give = lucky && rewardInFirstTry_;
    } else if (tryNumber == 2) {
      give = lucky && rewardInSecondTry_;
    } else {
      give = lucky;
    }
    if (give && (PoolHolds(ChestPrizeType::BigCurrency) || PoolHolds(ChestPrizeType::Skin))) {
      if (tryNumber == 2 && rewardInSecondTry_) {
        GameSaveData& save = Var::gameSaveData();
        // The first-play promise ends only when the main prize is won in the second try, so a
        // player who stops earlier gets it again.
        save.chestGameFirstPlay = false;
        save.Save();
      }
      draw.prize = PoolHolds(ChestPrizeType::BigCurrency) ? ChestPrizeType::BigCurrency : ChestPrizeType::Skin;
      Take(draw.prize);
      mainPrizeReceived_ = true;
      draw.bigReward = true;
      return draw;
    }
  }
  if (prizes_.empty()) {
    draw.prize = ChestPrizeType::Coins;
    return draw;
  }
  bool gemDue = false;
  if (!gemIterations_.empty() && gemIterations_.front() == tryNumber) {
    if (dice.Value01() < 0.5f || last) {
      gemDue = true;
      gemIterations_.erase(gemIterations_.begin());
    }
  }
  const ChestPrizeType wanted = gemDue ? ChestPrizeType::Gems : ChestPrizeType::Coins;
  // When the wanted kind has run out, the front of the pool is given instead, which can be the
  // main prize; the lines below then mark it as received.
  draw.prize = PoolHolds(wanted) ? wanted : prizes_.front();
  Take(draw.prize);
  draw.bigReward = draw.prize == ChestPrizeType::Skin || draw.prize == ChestPrizeType::BigCurrency;
  if (draw.bigReward) mainPrizeReceived_ = true;
  return draw;
}

bool ChestGame::GetKeys() {
  if (secondAdWatched_) return false;
  if (firstAdWatched_)
    secondAdWatched_ = true;
  else
    firstAdWatched_ = true;
  keyCount_ = KEYS_PER_TRY;
  return true;
}

double ChestGame::DrawCoinAmount(Dice& dice) const {
  if (currentAmount_.empty()) return 0.0;
  // Range excludes its upper end, so the size is a valid bound. An entry of 50 at bonus level 3
  // pays 65.
  const int entry = currentAmount_[static_cast<size_t>(dice.Range(0, static_cast<int>(currentAmount_.size())))];
  return entry * (1.0 + Var::gameSaveData().flipRewardUpgradeLevel / 10.0);
}

int ChestGame::DrawGemAmount(Dice& dice) const {
  const OrvantaGameConfig& config = Orvanta::gameConfig();
  // Bounds configured in reverse order still form a valid range, and the 1 added below makes the
  // upper one reachable.
  const int low = std::min(config.chestGameMinGems, config.chestGameMaxGems);
  const int high = std::max(config.chestGameMinGems, config.chestGameMaxGems);
  const int gems = dice.Range(low, high + 1);
  // A draw of 12 gives 2.4 and becomes 10, while 13 gives 2.6 and becomes 15. Fifths never land on
  // a half, so no tie arises.
  return static_cast<int>(std::nearbyint(gems / 5.0)) * 5;
}

double ChestGame::BigCoinAmount() {
  return Orvanta::gameConfig().bigRewardCurrency *
         (1.0 + Var::GetUpgradeValue(UpgradeButton::UpgradeType::CoinBonus));
}

int ChestGame::PayCoins(double amount) {
  // Written as a negation so that a NaN amount is turned away along with zero and negative ones.
  if (!(amount > 0.0)) return 0;
  // An amount of 12.6 is paid as about 0.6 and then 12, and 12 is returned.
  const double whole = std::floor(amount);
  Wallet::Pay(CurrencyUI::CurrencyType::Coins, amount - whole, false);
  Wallet::Pay(CurrencyUI::CurrencyType::Coins, whole, true);
  return static_cast<int>(whole);
}

void ChestGame::PayGems(int amount) { Wallet::Pay(CurrencyUI::CurrencyType::Gems, amount, true); }

void ChestGame::UnlockSkin() {
  GameSaveData& save = Var::gameSaveData();
  if (hasSkin_) {
    std::vector<std::string>& owned = skinToWin_.characterSkin ? save.unlockedCharSkins : save.unlockedVehicles;
    // The check keeps a second call from listing the skin twice; wearing it happens either way.
    if (std::find(owned.begin(), owned.end(), skinToWin_.name) == owned.end()) owned.push_back(skinToWin_.name);
    (skinToWin_.characterSkin ? save.currentCharSkinName : save.currentSkinName) = skinToWin_.name;
  }
  save.Save();
}

}  // namespace velora
