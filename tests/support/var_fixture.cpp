/*
 * Puts the static save, settings, configuration, log and storage state back to defaults around
 * each test, and works in a temporary data folder that is deleted afterwards.
 */
#include "support/var_fixture.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/storage/storage.hpp"
#include "game/services/orvanta.hpp"

namespace velora::test {

std::optional<VarLinks::VehicleSkin> FakeVarLinks::FindVehicleSkin(const std::string& objectName) const {
  // The list is searched in order, so the first entry wins when a name occurs twice.
  for (const auto& [name, skin] : vehicleSkins)
    if (name == objectName) return skin;
  return std::nullopt;
}

void VarFixture::SetUp() {
  Log::SetEcho(false);
  Log::Clear();
  folder_ = Storage::UseTemporaryDataFolder();
  Storage::SetWriteHookForTests(nullptr);
  Orvanta::gameConfig() = OrvantaGameConfig();
  Var::SetLinks(&links_);
  // The hook reads today_ on each call, so SetToday takes effect at once. It captures this
  // fixture, so TearDown has to clear it.
  Var::SetTodayForTests([this] { return today_; });
  Var::gameSaveData() = GameSaveData();
  Var::settingsSaveData() = SettingsSaveData();
  Var::loggedIn = false;
}

void VarFixture::TearDown() {
  Storage::SetWriteHookForTests(nullptr);
  Var::SetLinks(nullptr);
  Var::SetTodayForTests(nullptr);
  Orvanta::gameConfig() = OrvantaGameConfig();
  Var::gameSaveData() = GameSaveData();
  Var::settingsSaveData() = SettingsSaveData();
  std::error_code ec;
  // The error_code overload reports a failed deletion through ec instead of throwing, so leftover
  // files do not fail the test.
  std::filesystem::remove_all(folder_, ec);
  Log::SetEcho(true);
}

std::string VarFixture::SavePath() { return Storage::DataPath(GameSaveData::FILE_NAME); }
std::string VarFixture::SettingsPath() { return Storage::DataPath(SettingsSaveData::FILE_NAME); }

std::string VarFixture::ReadFile(const std::string& path) { return Storage::ReadText(path).value_or(""); }

void VarFixture::WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

void VarFixture::SetToday(int year, int month, int day) { today_ = DateTime{year, month, day}; }

}  // namespace velora::test
