/*
 * Defines the configuration record as plain members with built-in defaults, plus one list,
 * VisitFields, that pairs each member with its remote key. The functions declared at the end work
 * through json_record, which uses the names and members of that list, so reading and counting need
 * no code per field. A delivery is laid over the existing record: what it does not mention stays
 * as it was. The record does not check ranges or how fields relate to each other; it holds
 * whatever value of the right type arrives.
 */
#pragma once
#include <cstddef>
// The game's remote-tunable configuration. The publisher facade holds the current record
// (Orvanta::gameConfig()); readers take a field at the moment they need it and never keep
// a copy across levels, because remote values may replace the built-in defaults below.
//
// Field names are the keys the remote side delivers, spelled exactly (two are snake case).
// Integer switches are on only when they equal 1. Five fields carry JSON texts that the
// start-up step turns into lists: contentSetList, tutorialList, trackRhythmList,
// trackBonusRhythmList and trackLengthRhythm hold {"Items": [...]}; randomCurrencyAmountJson
// is a plain object {"currencyAmount": [...]}.
#include <nlohmann/json.hpp>
#include <string>

namespace velora {

// A new setting takes two edits: a member with its default here and a visit line in VisitFields.
// Without the second the code still compiles, but the remote side cannot reach the field. The
// defaults are also what a fresh OrvantaGameConfig{} holds, which resetForTests uses to restore
// the record.
struct OrvantaGameConfig {
  // JSON written as a text, hence the escaped quotes. It lists eight amounts, and 95 appears
  // twice, so an amount does not identify its position in the list.
  static constexpr const char* DEFAULT_RANDOM_CURRENCY_AMOUNT_JSON =
      "{\"currencyAmount\": [20,35,75,80,95,90,95,100]}";

  // A delivery holding only {"adUpgradeHaveCoins": 0.5} changes this field to 0.5 and leaves
  // adUpgradeNoCoins at 0.6.
  float adUpgradeHaveCoins = 0.25f;
  float adUpgradeNoCoins = 0.6f;
  // The member's type decides what a delivered value has to be: a text sent for this integer is
  // logged and the 3 stays.
  int adUpgradeStayCount = 3;
  int advancedMainMenuAfterLvl = 2;
  int autoAccelerate = 0;
  int bigRewardCurrency = 500;
  int bonusBaseAdReward = 1000;
  // A switch kept as an integer: a delivered 2 is stored as 2 and therefore counts as off.
  int bonusLevelEnabled = 1;
  float chestGameGemsChanceFirstTry = 0.15f;
  float chestGameGemsChanceSecondTry = 0.3f;
  // The lower and upper bound are replaced one by one. A delivery with only chestGameMinGems 30
  // gives 30 to 50, so whoever changes one has to consider the current value of the other.
  int chestGameMinGems = 10;
  int chestGameMaxGems = 50;
  float chestRewardChanceFirstTry = 0.0f;
  float chestRewardChanceSecondTry = 0.33f;
  // The remote value is a JSON text inside a string, such as "{\"Items\": []}". A nested object in
  // its place has the wrong type for this member and is not taken over.
  std::string contentSetList;
  float downhillMaxSpeedDegradation = 0.0f;
  int enableDebugMenu = 0;
  int environmentStageCount = 3;
  float flipBoostMultiplierIncrease = 0.2f;
  int flippingEnabled = 1;
  int gemsForAdLevelCompleteCount = 40;
  int gemsForSocialVisit = 25;
  float groundSteerSensitivity = 1.25f;
  int initialFlipCoinReward = 5;
  int keyCollectCapOnTrack = 1;
  int keySpawnLevel = 0;
  float landingBoost = 3.0f;
  float magnetDuration = 8.0f;
  float magnetRange = 15.0f;
  int maxCombo = 100;
  float meleeRingDuration = 0.0f;
  int menuAttentionButtonGemCount = 100;
  float menuAttentionButtonShowChance = 0.5f;
  int menuAttentionStayCount = 3;
  float minSpeedDistanceModifier = 0.8f;
  float noThanksButtonTimeout = 2.0f;
  float opponentAccelerationSpeed = 0.9f;
  float opponentMaxDrag = 1.3f;
  float opponentMinDrag = 1.1f;
  float opponentRespawnTime = 2.5f;
  int opponentSpawnGap = 2;
  // The upper padding stands before the lower one, here and in VisitFields; the names tell them
  // apart, not the position.
  int opponentSpawnMaxPadding = 9;
  int opponentSpawnMinPadding = 8;
  int opponentUsePlayerSpeedOnAwake = 0;
  float pawnSpeedBase = 100.0f;
  float pawnSpeedDownhillMax = 30.0f;
  float pawnSpeedTempBoost = 10.0f;
  int progressDefaultRewardAmount = 5;
  float progressFirstRewardMultiplier = 4.0f;
  int progressRewardChestAppearFrequency = 4;
  int progressRewardDoubleEnabled = 1;
  float progressSecondRewardMultiplier = 2.0f;
  float playerAccelerationSpeed = 1.0f;
  float playerRespawnTime = 0.5f;
  float playerSpeedStartBoostMax = 10.0f;
  float playerSpeedStartBoostMultiplier = 7.0f;
  float playerSpeedUpgradeMax = 20.0f;
  float playerSpeedUpgradeMultiplier = 10.0f;
  int powerUpCollectCap = 3;
  int powerUpSpawnGap = 4;
  int raceXpReward = 20;
  // Starts from the constant above, so the built-in list is kept in a single place.
  std::string randomCurrencyAmountJson = DEFAULT_RANDOM_CURRENCY_AMOUNT_JSON;
  // The spelling follows the remote key. Changing the text in the matching visit line to camel
  // case would leave a delivered rate_us_after_level ignored as unknown.
  int rate_us_after_level = 1;
  int rate_us_stars = 0;
  int reward1stPlace = 20;
  int reward2ndPlace = 15;
  int reward3rdPlace = 10;
  int rewardGoal = 100;
  int shopGemOfferValue = 100;
  int shopCoinOfferValue = 100;
  int shopOfferChangeFrequency = 3;
  float singleSwordDuration = 1.0f;
  // Selected by name, not by number, so a delivered value must be a text.
  std::string startVehicle = "Wheel";
  int swordCount = 8;
  int trackBonusLength = 20;
  int trackIntroLength = 1;
  int trackOutroLength = 1;
  std::string trackRhythmList;
  std::string trackLengthRhythm;
  std::string trackBonusRhythmList;
  // A float although the default is a whole number, so code that needs an integer amount has to
  // convert it.
  float tutorialCoins = 150.0f;
  std::string tutorialList;

  // Calls the visitor once per field with its key and a reference to the member. Self is a
  // template parameter so that one list can serve a constant record for reading and a changeable
  // one for writing. The visitor is taken by non-const reference, so it can gather results across
  // the calls, but it has to be a named object rather than a temporary.
  template <class Self, class Visit>
  static void VisitFields(Self& self, Visit& visit) {
    // The text is the key looked up in the delivery and the second argument is the member that
    // goes with it. The compiler does not compare the two, so a key paired with another member of
    // the same type would build and fill the wrong field.
    visit("adUpgradeHaveCoins", self.adUpgradeHaveCoins);
    visit("adUpgradeNoCoins", self.adUpgradeNoCoins);
    visit("adUpgradeStayCount", self.adUpgradeStayCount);
    visit("advancedMainMenuAfterLvl", self.advancedMainMenuAfterLvl);
    visit("autoAccelerate", self.autoAccelerate);
    visit("bigRewardCurrency", self.bigRewardCurrency);
    visit("bonusBaseAdReward", self.bonusBaseAdReward);
    visit("bonusLevelEnabled", self.bonusLevelEnabled);
    visit("chestGameGemsChanceFirstTry", self.chestGameGemsChanceFirstTry);
    visit("chestGameGemsChanceSecondTry", self.chestGameGemsChanceSecondTry);
    visit("chestGameMinGems", self.chestGameMinGems);
    visit("chestGameMaxGems", self.chestGameMaxGems);
    visit("chestRewardChanceFirstTry", self.chestRewardChanceFirstTry);
    visit("chestRewardChanceSecondTry", self.chestRewardChanceSecondTry);
    visit("contentSetList", self.contentSetList);
    visit("downhillMaxSpeedDegradation", self.downhillMaxSpeedDegradation);
    visit("enableDebugMenu", self.enableDebugMenu);
    visit("environmentStageCount", self.environmentStageCount);
    visit("flipBoostMultiplierIncrease", self.flipBoostMultiplierIncrease);
    visit("flippingEnabled", self.flippingEnabled);
    visit("gemsForAdLevelCompleteCount", self.gemsForAdLevelCompleteCount);
    visit("gemsForSocialVisit", self.gemsForSocialVisit);
    visit("groundSteerSensitivity", self.groundSteerSensitivity);
    visit("initialFlipCoinReward", self.initialFlipCoinReward);
    visit("keyCollectCapOnTrack", self.keyCollectCapOnTrack);
    visit("keySpawnLevel", self.keySpawnLevel);
    visit("landingBoost", self.landingBoost);
    visit("magnetDuration", self.magnetDuration);
    visit("magnetRange", self.magnetRange);
    visit("maxCombo", self.maxCombo);
    visit("meleeRingDuration", self.meleeRingDuration);
    visit("menuAttentionButtonGemCount", self.menuAttentionButtonGemCount);
    visit("menuAttentionButtonShowChance", self.menuAttentionButtonShowChance);
    visit("menuAttentionStayCount", self.menuAttentionStayCount);
    visit("minSpeedDistanceModifier", self.minSpeedDistanceModifier);
    visit("noThanksButtonTimeout", self.noThanksButtonTimeout);
    visit("opponentAccelerationSpeed", self.opponentAccelerationSpeed);
    visit("opponentMaxDrag", self.opponentMaxDrag);
    visit("opponentMinDrag", self.opponentMinDrag);
    visit("opponentRespawnTime", self.opponentRespawnTime);
    visit("opponentSpawnGap", self.opponentSpawnGap);
    visit("opponentSpawnMaxPadding", self.opponentSpawnMaxPadding);
    visit("opponentSpawnMinPadding", self.opponentSpawnMinPadding);
    // Visited as an integer like the other switches, so the remote side sends 0 or 1.
    visit("opponentUsePlayerSpeedOnAwake", self.opponentUsePlayerSpeedOnAwake);
    visit("pawnSpeedBase", self.pawnSpeedBase);
    visit("pawnSpeedDownhillMax", self.pawnSpeedDownhillMax);
    visit("pawnSpeedTempBoost", self.pawnSpeedTempBoost);
    visit("progressDefaultRewardAmount", self.progressDefaultRewardAmount);
    visit("progressFirstRewardMultiplier", self.progressFirstRewardMultiplier);
    visit("progressRewardChestAppearFrequency", self.progressRewardChestAppearFrequency);
    visit("progressRewardDoubleEnabled", self.progressRewardDoubleEnabled);
    visit("progressSecondRewardMultiplier", self.progressSecondRewardMultiplier);
    visit("playerAccelerationSpeed", self.playerAccelerationSpeed);
    visit("playerRespawnTime", self.playerRespawnTime);
    visit("playerSpeedStartBoostMax", self.playerSpeedStartBoostMax);
    visit("playerSpeedStartBoostMultiplier", self.playerSpeedStartBoostMultiplier);
    visit("playerSpeedUpgradeMax", self.playerSpeedUpgradeMax);
    visit("playerSpeedUpgradeMultiplier", self.playerSpeedUpgradeMultiplier);
    visit("powerUpCollectCap", self.powerUpCollectCap);
    visit("powerUpSpawnGap", self.powerUpSpawnGap);
    visit("raceXpReward", self.raceXpReward);
    // The text is replaced as a whole: a delivered list of three amounts leaves three, not the
    // eight defaults with some changed.
    visit("randomCurrencyAmountJson", self.randomCurrencyAmountJson);
    visit("rate_us_after_level", self.rate_us_after_level);
    visit("rate_us_stars", self.rate_us_stars);
    visit("reward1stPlace", self.reward1stPlace);
    visit("reward2ndPlace", self.reward2ndPlace);
    visit("reward3rdPlace", self.reward3rdPlace);
    visit("rewardGoal", self.rewardGoal);
    visit("shopGemOfferValue", self.shopGemOfferValue);
    visit("shopCoinOfferValue", self.shopCoinOfferValue);
    visit("shopOfferChangeFrequency", self.shopOfferChangeFrequency);
    visit("singleSwordDuration", self.singleSwordDuration);
    visit("startVehicle", self.startVehicle);
    visit("swordCount", self.swordCount);
    visit("trackBonusLength", self.trackBonusLength);
    visit("trackIntroLength", self.trackIntroLength);
    visit("trackOutroLength", self.trackOutroLength);
    visit("trackRhythmList", self.trackRhythmList);
    // Fields are matched by key, so the place of a line in this list does not affect which value
    // it receives.
    visit("trackLengthRhythm", self.trackLengthRhythm);
    visit("trackBonusRhythmList", self.trackBonusRhythmList);
    visit("tutorialCoins", self.tutorialCoins);
    visit("tutorialList", self.tutorialList);
  }
};

// Maps delivered values onto `config` by field name. A value of the wrong type keeps the
// field as it was and logs one error line naming the key; unknown keys are ignored; a
// delivery that is not a JSON object changes nothing and is logged. Never throws.
void ApplyRemoteValues(OrvantaGameConfig& config, const nlohmann::json& object);
// How many of the object's values are configuration fields of the right type.
std::size_t KnownRemoteValueCount(const nlohmann::json& object);

}  // namespace velora
