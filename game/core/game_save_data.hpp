#pragma once
// The player's progress record, saved as "/SaveData.json". The fields are listed in
// declaration order, which is also the order of the keys in the file.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/core/currency.hpp"
#include "game/core/level_pack.hpp"
#include "game/core/save_data.hpp"

namespace velora {

class GameSaveData final : public SaveData {
 public:
  static constexpr const char* FILE_NAME = "/SaveData.json";

  double coins = 0.0;              // balance of saves before 0.2; read only by the migration
  std::string saveVersion;         // empty: none; every save writes the current version
  LevelPack levelPack;
  std::string playerName = "Player";
  std::string currentSkinName = "Skateboard";
  std::string currentCharSkinName = "Stickman";
  std::string lastDayPlayed;       // date of the last daily multiplier refresh; empty: never
  int experience = 0;
  int xpLevel = 0;
  std::vector<float> rewardProgressMultiplier;  // the day's remaining multipliers, first applies
  bool freshInstall = true;        // the start vehicle replaces the default vehicles once
  bool oldUpgradePercentage = false;  // migrated from a version before 0.4
  bool drovikFacebookVisited = false;
  bool drovikInstagramVisited = false;
  bool mellbrookFacebookVisited = false;
  bool mellbrookInstagramVisited = false;
  int chestGamesPlayed = 0;
  int keyCount = 0;
  bool chestGameFirstPlay = true;
  int environmentStageId = 0;      // race stage within the current environment
  int environmentId = 0;           // index into the registry's environments
  bool transitionLevelActive = false;  // the next level is the environment's bonus level
  std::vector<Currency> currency{Currency(Currency::CurrencyType::Coins, 0.0)};
  std::vector<std::string> unlockedAdSkins;
  std::vector<std::string> unlockedVehicles{"Skateboard"};
  std::vector<std::string> unlockedCharSkins{"Stickman"};
  std::vector<std::string> unlockedEmotes{"DefaultEmote"};
  std::vector<std::string> randomizedContentSets;  // rotation keys, current first
  std::vector<std::string> trackRhythmShuffleBag;
  std::vector<std::string> bonusRhythmShuffleBag;
  bool showedRateUs = false;
  int speedUpgradeLevel = 1;
  int flipRewardUpgradeLevel = 1;
  int startBoostUpgradeLevel = 1;
  float playerSkill = 1.0f;        // 0.5 to 1; scales the opponents' acceleration

  // What the game can produce, and so what a loaded record is held to.
  static constexpr int MAX_LEVEL_COUNTER = 1000000;
  static constexpr int MAX_EXPERIENCE = 1000000000;
  static constexpr int MAX_UPGRADE_LEVEL = 10000;
  static constexpr int MAX_KEYS = 3;
  static constexpr int MAX_STAGE_INDEX = 1000;
  static constexpr double MAX_BALANCE = 1e12;
  static constexpr std::size_t MAX_NAME_BYTES = 64;
  static constexpr std::size_t MAX_NAME_LIST = 512;
  static constexpr std::size_t MAX_REWARD_MULTIPLIERS = 2;
  static constexpr std::size_t MAX_BALANCES = 8;

  const char* FileName() const override { return FILE_NAME; }

  // Writes the record with the current save version.
  bool Save() override;
  // Base load, then the version migration, then the default skins. Meant for the current
  // record (Var::gameSaveData()); called once per process at start-up. A file of a newer
  // version than this build's is kept beside it as .bad before the migration rewrites it,
  // so going back to an older build loses nothing.
  void Load() override;
  void Reset() override;
  // Besides the field types, a readable record has at least one of the record's keys, a
  // version of integer parts and a `lastDayPlayed` that is empty or a date: anything else
  // cannot be migrated or compared, so the file counts as unreadable.
  void ApplyDataString(const std::string& dataString) override;

  // Adds to the first balance of that currency (appending one when there is none) and
  // returns the new amount. A balance never goes below zero: a larger charge is logged as an
  // error and leaves 0. Does not save.
  double AddCurrency(Currency::CurrencyType currencyType, double amount);
  // The first balance of that currency as single precision, rounded down; appends a zero
  // balance when there is none.
  double GetCurrency(Currency::CurrencyType currencyType);

  // Brings a record of an older version up to the current one and saves it.
  void ProcessSaveVersion();
  // Gives the record the configuration's start vehicle (once replacing the default
  // vehicles on a fresh install) and saves it.
  void AddDefaultsSkinToList();

  // The integer parts of "0.4"-style text; nothing when a part is not an integer.
  static std::optional<std::vector<int>> ParseVersion(const std::string& version);
  // Whether the version `realVersionNumbers` is older than `versionToCompare`: a missing
  // part is older, otherwise the first differing part decides ("0" < "0.2", "0.10" >= "0.4").
  // `versionToCompare` must parse.
  static bool VersionSmallerThan(const std::string& versionToCompare, const std::vector<int>& realVersionNumbers);

 protected:
  void ResetInMemory() override { *this = GameSaveData(); }

 public:

  // Brings every loaded field within what the game can use (one warning line per field).
  void ClampLoadedValues();

  template <class Self, class Visit>
  static void VisitFields(Self& self, Visit& visit) {
    visit("coins", self.coins);
    visit("saveVersion", self.saveVersion);
    visit("levelPack", self.levelPack);
    visit("playerName", self.playerName);
    visit("currentSkinName", self.currentSkinName);
    visit("currentCharSkinName", self.currentCharSkinName);
    visit("lastDayPlayed", self.lastDayPlayed);
    visit("experience", self.experience);
    visit("xpLevel", self.xpLevel);
    visit("rewardProgressMultiplier", self.rewardProgressMultiplier);
    visit("freshInstall", self.freshInstall);
    visit("oldUpgradePercentage", self.oldUpgradePercentage);
    visit("drovikFacebookVisited", self.drovikFacebookVisited);
    visit("drovikInstagramVisited", self.drovikInstagramVisited);
    visit("mellbrookFacebookVisited", self.mellbrookFacebookVisited);
    visit("mellbrookInstagramVisited", self.mellbrookInstagramVisited);
    visit("chestGamesPlayed", self.chestGamesPlayed);
    visit("keyCount", self.keyCount);
    visit("chestGameFirstPlay", self.chestGameFirstPlay);
    visit("environmentStageId", self.environmentStageId);
    visit("environmentId", self.environmentId);
    visit("transitionLevelActive", self.transitionLevelActive);
    visit("currency", self.currency);
    visit("unlockedAdSkins", self.unlockedAdSkins);
    visit("unlockedVehicles", self.unlockedVehicles);
    visit("unlockedCharSkins", self.unlockedCharSkins);
    visit("unlockedEmotes", self.unlockedEmotes);
    visit("randomizedContentSets", self.randomizedContentSets);
    visit("trackRhythmShuffleBag", self.trackRhythmShuffleBag);
    visit("bonusRhythmShuffleBag", self.bonusRhythmShuffleBag);
    visit("showedRateUs", self.showedRateUs);
    visit("speedUpgradeLevel", self.speedUpgradeLevel);
    visit("flipRewardUpgradeLevel", self.flipRewardUpgradeLevel);
    visit("startBoostUpgradeLevel", self.startBoostUpgradeLevel);
    visit("playerSkill", self.playerSkill);
  }
};

}  // namespace velora
