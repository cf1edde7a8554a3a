/*
 * Keeps the player's settings record in step with its file and the running game: saving, loading
 * and resetting each end by applying the settings record that Var holds.
 */
#include "game/core/settings_save_data.hpp"

#include "engine/storage/json_record.hpp"
#include "game/core/loaded_values.hpp"
#include "game/core/var.hpp"
#include "game/services/orvanta.hpp"

namespace velora {

SettingsSaveData::SettingsSaveData()
    : autoThrottleEnabled(Orvanta::gameConfig().autoAccelerate == 1),
      steerSensitivity(Orvanta::gameConfig().groundSteerSensitivity) {}

bool SettingsSaveData::Save() {
  const bool written = WriteText(json_record::ToText(*this));
  // Runs even after a failed write, so the game still follows the settings in memory.
  Var::RefreshSettingsValues();
  return written;
}

void SettingsSaveData::Load() {
  SaveData::Load();
  Var::RefreshSettingsValues();
}

void SettingsSaveData::Reset() {
  Var::links().DeleteAllPreferences();
  *this = SettingsSaveData();
  Save();
}

void SettingsSaveData::ApplyDataString(const std::string& dataString) {
  RequireSomeKnownKey(dataString, json_record::FieldNames<SettingsSaveData>());
  // Parsing and clamping work on a separate copy, so leaving early here keeps the current record
  // whole.
  SettingsSaveData loaded = json_record::FromText<SettingsSaveData>(dataString);
  LoadedValues values(FILE_NAME + 1);
  values.Clamp("steerSensitivity", loaded.steerSensitivity, Var::MIN_SENSITIVITY, Var::MAX_SENSITIVITY,
               SettingsSaveData().steerSensitivity);
  *this = std::move(loaded);
}

}  // namespace velora
