#pragma once
// The save data's view of the game: the start-up lists, the state machine and the resource
// registry of the running scene, its skins and camera. Two answers are still "nothing there":
// the current track's rhythm (the track keeps it, but handing it over would change which
// rhythms later levels draw from their bag) and the settings' targets (no mixer or haptics
// switch reads them yet).
#include "game/core/var_links.hpp"

namespace velora {

class GameVarLinks final : public VarLinks {
 public:
  // The running scene's registry when there is one, else the authored content it is filled from.
  int EnvironmentCount() const override;
  // The start-up tutorial levels when there are any, else the registry's own.
  int TutorialLevelCount() const override;
  // The registry's vehicle skins (the authored ones before a level is loaded).
  std::optional<VehicleSkin> FindVehicleSkin(const std::string& objectName) const override;
  std::vector<std::string> RewardItemNames() const override;
  void CountLevelCompleted() override;
  int RandomizedContentLevel() const override;
  // The rhythm the level's track was generated from (none for hand-made levels).
  std::string CurrentRhythmString() const override;
  std::vector<std::string> TrackRhythms() const override;
  std::vector<std::string> BonusTrackRhythms() const override;
  // The main camera's: effects and sounds farther from it are skipped.
  std::optional<Vec3> CameraPosition() const override;
  // The sound and music switches.
  void ApplySettings(const SettingsSaveData& settings) override;
  void DeleteAllPreferences() override {}
};

}  // namespace velora
