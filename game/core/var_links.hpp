#pragma once
// What the progression operations of Var read from, and tell, the rest of the game: the
// resource registry, the state machine, the level's track, the start-up lists, the camera,
// and the systems the settings switch. Var owns none of these; the game wires its real
// ones in with Var::SetLinks. Until then NoVarLinks stands in: it answers "nothing there"
// (no registry entries, no track rhythm, no camera) and ignores what it is told, so the
// counters still move by their own rules and nothing is invented.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace velora {

class SettingsSaveData;

class VarLinks {
 public:
  virtual ~VarLinks() = default;

  // Resource registry: the number of entries of its environments list, and of the
  // tutorial level list in use.
  virtual int EnvironmentCount() const = 0;
  virtual int TutorialLevelCount() const = 0;
  // The first vehicle skin of the registry whose object name is `objectName`.
  struct VehicleSkin {
    std::string name;
    bool isRewardItem = false;  // listed among the registry's experience reward items
  };
  virtual std::optional<VehicleSkin> FindVehicleSkin(const std::string& objectName) const = 0;
  // The names of the registry's experience reward items, in their order; none by default.
  virtual std::vector<std::string> RewardItemNames() const { return {}; }

  // State machine: count one more level completed in this session, and the randomized
  // content level of the level being played.
  virtual void CountLevelCompleted() = 0;
  virtual int RandomizedContentLevel() const = 0;

  // The rhythm the current track was generated from; empty for hand-made levels.
  virtual std::string CurrentRhythmString() const = 0;
  // The start-up rhythm lists (normal and bonus tracks).
  virtual std::vector<std::string> TrackRhythms() const = 0;
  virtual std::vector<std::string> BonusTrackRhythms() const = 0;

  // The game camera's position; nothing when there is no camera.
  virtual std::optional<Vec3> CameraPosition() const = 0;

  // Switches sound, music and haptics and, when a player exists, its throttle and steering.
  virtual void ApplySettings(const SettingsSaveData& settings) = 0;
  // Deletes every entry of the key-value preference store.
  virtual void DeleteAllPreferences() = 0;
};

// No scene, no registry, no start-up lists yet: the honest empty answers.
class NoVarLinks final : public VarLinks {
 public:
  int EnvironmentCount() const override { return 0; }
  int TutorialLevelCount() const override { return 0; }
  std::optional<VehicleSkin> FindVehicleSkin(const std::string&) const override { return std::nullopt; }
  void CountLevelCompleted() override {}
  int RandomizedContentLevel() const override { return 0; }
  std::string CurrentRhythmString() const override { return {}; }
  std::vector<std::string> TrackRhythms() const override { return {}; }
  std::vector<std::string> BonusTrackRhythms() const override { return {}; }
  std::optional<Vec3> CameraPosition() const override { return std::nullopt; }
  void ApplySettings(const SettingsSaveData&) override {}
  void DeleteAllPreferences() override {}
};

}  // namespace velora
