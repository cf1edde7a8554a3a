#pragma once
// The save data's view of the game: the start-up lists, the state machine and the resource
// registry of the running scene. Parts of the scene that do not exist yet (environments,
// skins, the track's rhythm, the camera, the settings' targets) answer "nothing there".
#include "game/core/var_links.hpp"

namespace velora {

class GameVarLinks final : public VarLinks {
 public:
  // The running scene's registry when there is one, else the authored content it is filled from.
  int EnvironmentCount() const override;
  // The start-up tutorial levels when there are any, else the registry's own.
  int TutorialLevelCount() const override;
  std::optional<VehicleSkin> FindVehicleSkin(const std::string&) const override { return std::nullopt; }
  void CountLevelCompleted() override;
  int RandomizedContentLevel() const override;
  std::string CurrentRhythmString() const override { return {}; }
  std::vector<std::string> TrackRhythms() const override;
  std::vector<std::string> BonusTrackRhythms() const override;
  std::optional<Vec3> CameraPosition() const override { return std::nullopt; }
  void ApplySettings(const SettingsSaveData&) override {}
  void DeleteAllPreferences() override {}
};

}  // namespace velora
