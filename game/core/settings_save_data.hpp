#pragma once
// The player's settings, saved as "/Settings.json". Two defaults come from the
// configuration at the moment the record is created.
#include "game/core/save_data.hpp"

namespace velora {

class SettingsSaveData final : public SaveData {
 public:
  static constexpr const char* FILE_NAME = "/Settings.json";

  bool audioEnabled = true;
  bool musicEnabled = true;
  bool autoThrottleEnabled;      // configuration's autoAccelerate == 1
  bool vibrationsEnabled = false;
  float steerSensitivity;        // configuration's groundSteerSensitivity

  SettingsSaveData();

  const char* FileName() const override { return FILE_NAME; }

  // Writes the record, then applies the current settings.
  bool Save() override;
  // Base load, then applies the current settings. Called at the start of every level.
  void Load() override;
  // Deletes every stored preference, then saves fresh default settings.
  void Reset() override;
  // A readable record has at least one of its keys; a sensitivity outside the slider's
  // range is brought back into it (one warning line).
  void ApplyDataString(const std::string& dataString) override;

 protected:
  void ResetInMemory() override { *this = SettingsSaveData(); }

 public:

  template <class Self, class Visit>
  static void VisitFields(Self& self, Visit& visit) {
    visit("audioEnabled", self.audioEnabled);
    visit("musicEnabled", self.musicEnabled);
    visit("autoThrottleEnabled", self.autoThrottleEnabled);
    visit("vibrationsEnabled", self.vibrationsEnabled);
    visit("steerSensitivity", self.steerSensitivity);
  }
};

}  // namespace velora
