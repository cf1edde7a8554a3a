#pragma once
// The static home of everything that outlives a level: the progress and settings records,
// the game-wide constants, and the operations that move the progression.
//
// Loading or resetting replaces a record, so every reader goes through gameSaveData() and
// settingsSaveData() at the time of use. The records are created on first use, so the
// settings defaults see the configuration as it stands then.
#include <functional>

#include "engine/core/math.hpp"
#include "game/core/currency.hpp"
#include "game/core/date_time.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/level_pack.hpp"
#include "game/core/save_data.hpp"
#include "game/core/settings_save_data.hpp"
#include "game/core/var_links.hpp"

namespace velora {

class Var {
 public:
  using SaveData = velora::SaveData;
  using GameSaveData = velora::GameSaveData;
  using SettingsSaveData = velora::SettingsSaveData;
  using LevelPack = velora::LevelPack;
  using Currency = velora::Currency;
  // The upgrades, by their saved levels (the main menu's upgrade buttons name the same type as
  // UpgradeButton::UpgradeType).
  enum class UpgradeType { Speed = 0, CoinBonus = 1, StartBoost = 2 };

  static constexpr const char* SAVE_VERSION = "0.4";
  static constexpr const char* DEFAULT_TRACK_RYTHM = "COOJVcoore";
  static constexpr const char* DEFAULT_BONUS_TRACK_RYTHM = "ce";
  static constexpr float MIN_SENSITIVITY = 0.5f;
  static constexpr float MAX_SENSITIVITY = 2.0f;
  // Distances along the track, in track units.
  static constexpr float OPPONENT_ATTENTION_DISTANCE = 300.0f;
  static constexpr float OPPONENT_SPAWN_DISTANCE = 250.0f;
  static constexpr float DRAW_DISTANCE = 350.0f;
  static constexpr float BACK_DRAW_DISTANCE = 50.0f;
  static constexpr int RANDOMIZED_CONTENT_SET_CHANGE_PERIOD = 3;
  static constexpr float MIN_PLAYER_SKILL = 0.5f;
  static constexpr float MAX_PLAYER_SKILL = 1.0f;
  static constexpr float PLAYER_SKILL_INCREASE_VALUE = 0.025f;
  static constexpr float PLAYER_SKILL_DECREASE_VALUE = 0.05f;
  // Sound and impact effects farther than this from the camera are skipped.
  static constexpr float EFFECTS_RANGE = 300.0f;

  static GameSaveData& gameSaveData();
  static SettingsSaveData& settingsSaveData();
  // Leaderboard sign-in flag; nothing sets it yet.
  static bool loggedIn;

  // After a won race (any place on a bonus level): moves stage, environment, tutorial and
  // basic counters, the content set rotation and the rhythm bags, then saves.
  static void AdvanceLevel();
  // After a won / lost race; both keep playerSkill within the skill bounds and save.
  static void IncreasePlayerSkill();
  static void DecreasePlayerSkill();
  // At start-up: on a new calendar day, refills the day's experience multipliers. Saves.
  static void CheckNextDayRewards();
  // Removes the current track's rhythm from its bag and refills an emptied bag from the
  // start-up list, in list order.
  static void RefreshTrackRhythms();
  static void RefreshBonusRhythms();
  static void AddDefaultsSkinToList();

  static bool ShouldShowRateUs();
  static bool WithinEffectsRange(const Vec3& position);
  // Applies the current settings to sound, music, haptics and the player.
  static void RefreshSettingsValues();

  // Upgrades. The saved level of a type (0 for an unknown one); the coin price of upgrading
  // from level `lvl` (200 per level); the current effect at the saved level L: Speed adds
  // max*(L-1)/((L-1)+mult) to the player's top speed, CoinBonus is 0.9 + 0.1*L coins per
  // coin, StartBoost pushes the player forward by max*(L-1)/((L-1)+mult) at the start; and
  // the extra track pieces the speed level brings (0 at level 1, approaching 4).
  static int GetUpgradeLevel(UpgradeType type);
  static double GetUpgradePrice(int lvl);
  static float GetUpgradeValue(UpgradeType type);
  static int GetTrackUpgradeValue();

  // Race rewards. Gems for a finishing place (1st, 2nd, 3rd from the configuration, then one
  // less per place down to 2); the race's experience (the default amount times the day's
  // first multiplier); the experience goal of the next reward.
  static int GetRaceGemReward(int place);
  static int GetRaceXPReward();
  static int GetNextRewardGoal();
  // The goal was reached: one more experience level, the first reward item the player has
  // neither owned nor been granted is granted (the shop unlocks it for an ad), the day's
  // first multiplier is used up and the experience starts again from 0. Saves.
  static void AdvanceRewardLevel();

  // The rest of the game as Var sees it; nullptr restores NoVarLinks.
  static void SetLinks(VarLinks* links);
  static VarLinks& links();

  // Today's local date; replaceable so tests can move the calendar. nullptr restores
  // the device clock.
  static void SetTodayForTests(std::function<DateTime()> today);
  static DateTime Today();

 private:
  static void FinishEnvironment();
  static void RefreshRhythmBag(std::vector<std::string>& bag, const std::vector<std::string>& startUpList);
  static void RefillRewardMultipliers(GameSaveData& data);
};

}  // namespace velora
