/*
 * Keeps the player's progress record valid from file to memory and back. Text is parsed into a
 * separate record, checked and brought into range, and only then replaces the live one. Load then
 * keeps a copy of a file from a newer build, carries older records forward step by step and makes
 * sure the start vehicle is owned. These later steps save, so the order within Load decides what
 * is still on disk when the copy is made. Balances live in a list with entries added on first use.
 */
#include "game/core/game_save_data.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/core/log.hpp"
#include "engine/storage/json_record.hpp"
#include "engine/storage/storage.hpp"
#include "game/core/date_time.hpp"
#include "game/core/loaded_values.hpp"
#include "game/core/var.hpp"
#include "game/services/orvanta.hpp"

namespace velora {
namespace {

// One integer the way the platform's integer parser reads it: optional spaces around an
// optionally signed run of digits, within int range.
std::optional<int> ParseInt(const std::string& text) {
  size_t begin = text.find_first_not_of(' ');
  const size_t end = text.find_last_not_of(' ');
  if (begin == std::string::npos) return std::nullopt;
  const std::string part = text.substr(begin, end - begin + 1);
  // A sign with no digits after it is refused just below.
  size_t digits = part[0] == '-' || part[0] == '+' ? 1 : 0;
  if (digits == part.size()) return std::nullopt;
  // strtoll stops quietly at the first character it can't use, so "12x" would pass as 12 without
  // this check.
  for (size_t i = digits; i < part.size(); ++i)
    if (part[i] < '0' || part[i] > '9') return std::nullopt;
  // strtoll sets errno when the number is out of range but doesn't clear it on success, so an old
  // value would be taken for a failure.
  errno = 0;
  const long long value = std::strtoll(part.c_str(), nullptr, 10);
  if (errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

bool GameSaveData::Save() {
  // Stamping the version here is what lets ProcessSaveVersion return at once on the next load.
  saveVersion = Var::SAVE_VERSION;
  return WriteText(json_record::ToText(*this));
}

void GameSaveData::Load() {
  SaveData::Load();
  // This build's version older than the file's: the file was written by a newer build.
  if (writesToFile() && !saveVersion.empty() && ParseVersion(saveVersion) &&
      VersionSmallerThan(saveVersion, *ParseVersion(Var::SAVE_VERSION)) && Storage::Exists(SavePath())) {
    const std::string kept = SavePath() + ".bad";
    Log::Warning(SavePath() + ": written by a newer build (version " + saveVersion + ", this build writes " +
                 Var::SAVE_VERSION + "); the file is kept as " + kept + " and read as far as this build knows it");
    Storage::Copy(SavePath(), kept);
  }
  ProcessSaveVersion();
  AddDefaultsSkinToList();
}

// The start vehicle isn't added here; that happens in Load.
void GameSaveData::Reset() {
  *this = GameSaveData();
  Save();
}

void GameSaveData::ApplyDataString(const std::string& dataString) {
  RequireSomeKnownKey(dataString, json_record::FieldNames<GameSaveData>());
  // Everything works on `loaded` until the final move, so an exception on the way leaves the
  // current record as it was. An empty version or date is accepted; any other text in them must
  // parse.
  GameSaveData loaded = json_record::FromText<GameSaveData>(dataString);
  if (!loaded.saveVersion.empty() && !ParseVersion(loaded.saveVersion))
    throw json_record::FieldError("saveVersion", "holds \"" + loaded.saveVersion + "\", not a version of integer parts");
  if (!loaded.lastDayPlayed.empty() && !DateTime::ParseInvariant(loaded.lastDayPlayed))
    throw json_record::FieldError("lastDayPlayed", "holds \"" + loaded.lastDayPlayed + "\", not a date");
  loaded.ClampLoadedValues();
  *this = std::move(loaded);
}

void GameSaveData::ClampLoadedValues() {
  LoadedValues values(FILE_NAME + 1);
  values.Clamp("coins", coins, 0.0, MAX_BALANCE, 0.0);
  values.Clamp("levelPack.overallLevel", levelPack.overallLevel, 0, MAX_LEVEL_COUNTER);
  values.Clamp("levelPack.tutorialLevel", levelPack.tutorialLevel, 0, MAX_LEVEL_COUNTER);
  values.Clamp("levelPack.basicLevel", levelPack.basicLevel, 0, MAX_LEVEL_COUNTER);
  values.Clamp("levelPack.lostInARow", levelPack.lostInARow, 0, MAX_LEVEL_COUNTER);
  levelPack.levelBuffer.clear();  // nothing reads it; the file carries it empty
  values.Bound("playerName", playerName, MAX_NAME_BYTES);
  values.Bound("currentSkinName", currentSkinName, MAX_NAME_BYTES);
  values.Bound("currentCharSkinName", currentCharSkinName, MAX_NAME_BYTES);
  values.Clamp("experience", experience, 0, MAX_EXPERIENCE);
  values.Clamp("xpLevel", xpLevel, 0, MAX_LEVEL_COUNTER);
  // The list is bounded before its entries are clamped, so the loop covers just what is left. The
  // same order is used for the balances below.
  values.Bound("rewardProgressMultiplier", rewardProgressMultiplier, MAX_REWARD_MULTIPLIERS);
  for (size_t i = 0; i < rewardProgressMultiplier.size(); ++i)
    values.Clamp("rewardProgressMultiplier[" + std::to_string(i) + "]", rewardProgressMultiplier[i], 0.0f, 1000.0f,
                 1.0f);
  values.Clamp("chestGamesPlayed", chestGamesPlayed, 0, MAX_LEVEL_COUNTER);
  values.Clamp("keyCount", keyCount, 0, MAX_KEYS);
  values.Clamp("environmentStageId", environmentStageId, 0, MAX_STAGE_INDEX);
  values.Clamp("environmentId", environmentId, 0, MAX_STAGE_INDEX);
  values.Bound("currency", currency, MAX_BALANCES);
  // The index moves on only when an entry is kept. After erasing entry 1 of 3, the old entry 2
  // stands at index 1 and is checked next.
  for (size_t i = 0; i < currency.size();) {
    const std::string field = "currency[" + std::to_string(i) + "]";
    // The type is compared as an integer because the file stores it as one, and it may hold a
    // number that has no enumerator.
    const int type = static_cast<int>(currency[i].currencyType);
    if (type != static_cast<int>(Currency::CurrencyType::Coins) && type != static_cast<int>(Currency::CurrencyType::Gems)) {
      // A currency this build does not know is not turned into one it does.
      values.Drop(field, "held the unknown currency type " + std::to_string(type));
      currency.erase(currency.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    values.Clamp(field + ".amount", currency[i].amount, 0.0, MAX_BALANCE, 0.0);
    ++i;
  }
  values.Bound("unlockedAdSkins", unlockedAdSkins, MAX_NAME_LIST, MAX_NAME_BYTES);
  values.Bound("unlockedVehicles", unlockedVehicles, MAX_NAME_LIST, MAX_NAME_BYTES);
  values.Bound("unlockedCharSkins", unlockedCharSkins, MAX_NAME_LIST, MAX_NAME_BYTES);
  values.Bound("unlockedEmotes", unlockedEmotes, MAX_NAME_LIST, MAX_NAME_BYTES);
  values.Bound("randomizedContentSets", randomizedContentSets, MAX_NAME_LIST, MAX_NAME_BYTES);
  values.Bound("trackRhythmShuffleBag", trackRhythmShuffleBag, MAX_NAME_LIST, MAX_NAME_BYTES);
  values.Bound("bonusRhythmShuffleBag", bonusRhythmShuffleBag, MAX_NAME_LIST, MAX_NAME_BYTES);
  // Upgrade levels start at 1, unlike the counters above, which start at 0.
  values.Clamp("speedUpgradeLevel", speedUpgradeLevel, 1, MAX_UPGRADE_LEVEL);
  values.Clamp("flipRewardUpgradeLevel", flipRewardUpgradeLevel, 1, MAX_UPGRADE_LEVEL);
  values.Clamp("startBoostUpgradeLevel", startBoostUpgradeLevel, 1, MAX_UPGRADE_LEVEL);
  values.Clamp("playerSkill", playerSkill, Var::MIN_PLAYER_SKILL, Var::MAX_PLAYER_SKILL, Var::MAX_PLAYER_SKILL);
}

// Adds to the first balance of the kind, creating it at 0 if there is none, and returns the exact
// amount with its fraction. A balance of 30 charged 50 logs an error and ends at 0.
double GameSaveData::AddCurrency(Currency::CurrencyType currencyType, double amount) {
  auto balance = std::find_if(currency.begin(), currency.end(),
                              [currencyType](const Currency& c) { return c.currencyType == currencyType; });
  if (balance == currency.end()) balance = currency.emplace(currency.end(), currencyType, 0.0);
  balance->amount += amount;
  if (balance->amount < 0.0) {
    // A charge beyond the balance is a caller that skipped its affordability check: the
    // player never owes, so the balance stops at zero.
    Log::Error("A charge of " + std::to_string(-amount) + " went below the balance; it stops at 0");
    balance->amount = 0.0;
  }
  return balance->amount;
}

// Gives whole units: a stored 12.75 reads as 12 and the fraction stays in the record. The float
// cast rounds before the floor, so 12.99999999 reads as 13. A missing currency is added at 0, so a
// read may grow the list and invalidate references into it.
double GameSaveData::GetCurrency(Currency::CurrencyType currencyType) {
  for (const Currency& balance : currency)
    if (balance.currencyType == currencyType) return std::floor(static_cast<float>(balance.amount));
  currency.emplace_back(currencyType, 0.0);
  return 0.0;
}

// Splits at the dots and reads each part as a number, so "0.10" becomes {0, 10} and ranks above
// "0.9". An empty part, as in "1." or an empty text, makes the whole version unreadable.
std::optional<std::vector<int>> GameSaveData::ParseVersion(const std::string& version) {
  std::vector<int> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = version.find('.', start);
    const auto part = ParseInt(version.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (!part) return std::nullopt;
    parts.push_back(*part);
    if (dot == std::string::npos) return parts;
    start = dot + 1;
  }
}

// True when realVersionNumbers is older than versionToCompare: "0.3" against {0, 2} is true,
// against {0, 3, 1} false. A missing part counts as older, not as zero, so "0.0" against {0} is
// true.
bool GameSaveData::VersionSmallerThan(const std::string& versionToCompare, const std::vector<int>& realVersionNumbers) {
  const auto compare = ParseVersion(versionToCompare);
  if (!compare) {
    Log::Error("Invalid Game Version, cannot parse");
    return false;
  }
  for (size_t i = 0; i < compare->size(); ++i) {
    if (i >= realVersionNumbers.size()) return true;
    if (realVersionNumbers[i] != (*compare)[i]) return realVersionNumbers[i] < (*compare)[i];
  }
  return false;
}

// Each step tests the version the file came with, so an old record passes through every step it
// missed, and the closing Save stamps the current version so that they don't run again. A record
// without a version counts as "0".
void GameSaveData::ProcessSaveVersion() {
  if (saveVersion == Var::SAVE_VERSION) return;
  if (saveVersion.empty()) saveVersion = "0";
  const auto version = ParseVersion(saveVersion);
  if (!version) {
    // A loaded file with such a version is already rejected as unreadable; only a record
    // changed in memory gets here, and it is left as it is.
    Log::Error("Invalid Save Version, cannot parse");
    return;
  }
  // Records older than 0.2 have their balance in `coins`. It replaces the Coins entry rather than
  // being added to it.
  if (VersionSmallerThan("0.2", *version)) {
    auto coinsBalance = std::find_if(currency.begin(), currency.end(), [](const Currency& c) {
      return c.currencyType == Currency::CurrencyType::Coins;
    });
    if (coinsBalance != currency.end())
      coinsBalance->amount = coins;
    else
      currency.emplace_back(Currency::CurrencyType::Coins, coins);
  }
  // This has to happen before AddDefaultsSkinToList, which clears the unlocked vehicles while
  // freshInstall is set.
  if (VersionSmallerThan("0.3", *version)) freshInstall = false;
  if (VersionSmallerThan("0.4", *version) && saveVersion != "0") oldUpgradePercentage = true;
  Save();
}

void GameSaveData::AddDefaultsSkinToList() {
  const auto skin = Var::links().FindVehicleSkin(Orvanta::gameConfig().startVehicle);
  // The flag is cleared even when the start vehicle isn't found, and the vehicle list is then left
  // alone. Only a fresh install has its current skin changed; later loads just make sure the start
  // vehicle is owned.
  if (freshInstall) {
    freshInstall = false;
    if (skin) {
      unlockedVehicles.clear();
      currentSkinName = skin->name;
    }
  }
  if (skin) {
    // A reward vehicle that is now the start vehicle moves from the ad list to the owned list.
    if (skin->isRewardItem) {
      const auto granted = std::find(unlockedAdSkins.begin(), unlockedAdSkins.end(), skin->name);
      if (granted != unlockedAdSkins.end()) unlockedAdSkins.erase(granted);
    }
    // This runs on every load, so without the search the name would be added again each time.
    if (std::find(unlockedVehicles.begin(), unlockedVehicles.end(), skin->name) == unlockedVehicles.end())
      unlockedVehicles.push_back(skin->name);
  }
  Save();
}

}  // namespace velora
