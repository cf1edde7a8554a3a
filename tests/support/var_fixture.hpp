/*
 * Supplies a test double for the scene links and the fixture that installs it. A test sets plain
 * fields to decide what the game code is told, runs that code, then reads the counters and
 * recorded settings to see what it asked for. The fixture registers its links_ by address in SetUp
 * and removes them in TearDown, so changes to the fields are seen at the next query.
 */
#pragma once
// A clean game state for save data and progression tests: a fresh temporary data folder,
// default configuration and records, a fixed calendar day, and scene links the test sets.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/core/var.hpp"

namespace velora::test {

// Queries hand back the field of the matching name, while commands only record that they were
// called and change nothing else.
class FakeVarLinks : public VarLinks {
 public:
  int environmentCount = 3;
  int tutorialLevelCount = 0;
  std::vector<std::pair<std::string, VehicleSkin>> vehicleSkins;  // object name -> skin
  std::vector<std::string> rewardItemNames;
  int levelsCompleted = 0;
  int randomizedContentLevel = 0;
  std::string rhythmString;
  std::vector<std::string> trackRhythms;
  std::vector<std::string> bonusTrackRhythms;
  std::optional<Vec3> cameraPosition;
  // One entry per ApplySettings call, in call order, so a test can check both how often settings
  // were applied and with which values.
  std::vector<SettingsSaveData> appliedSettings;
  int preferenceDeletions = 0;

  int EnvironmentCount() const override { return environmentCount; }
  int TutorialLevelCount() const override { return tutorialLevelCount; }
  std::optional<VehicleSkin> FindVehicleSkin(const std::string& objectName) const override;
  std::vector<std::string> RewardItemNames() const override { return rewardItemNames; }
  void CountLevelCompleted() override { ++levelsCompleted; }
  int RandomizedContentLevel() const override { return randomizedContentLevel; }
  std::string CurrentRhythmString() const override { return rhythmString; }
  std::vector<std::string> TrackRhythms() const override { return trackRhythms; }
  std::vector<std::string> BonusTrackRhythms() const override { return bonusTrackRhythms; }
  std::optional<Vec3> CameraPosition() const override { return cameraPosition; }
  void ApplySettings(const SettingsSaveData& settings) override { appliedSettings.push_back(settings); }
  void DeleteAllPreferences() override { ++preferenceDeletions; }
};

class VarFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static std::string SavePath();
  static std::string SettingsPath();
  static std::string ReadFile(const std::string& path);  // "" when missing
  static void WriteFile(const std::string& path, const std::string& text);
  void SetToday(int year, int month, int day);

  FakeVarLinks links_;
  // The calendar day the game code sees until SetToday replaces it; being fixed, it keeps
  // date-dependent results independent of the real clock.
  DateTime today_{2021, 5, 12};
  std::string folder_;
};

}  // namespace velora::test
