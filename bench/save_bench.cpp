// Save and load of a long-played progress record: 1,000 unlocked items across the lists.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/log.hpp"
#include "engine/storage/storage.hpp"
#include "game/core/var.hpp"

using namespace velora;

namespace {

struct LargeSave {
  std::string folder;
  LargeSave() {
    Log::SetEcho(false);
    folder = Storage::UseTemporaryDataFolder();
    GameSaveData& d = Var::gameSaveData();
    d = GameSaveData();
    d.freshInstall = false;
    d.lastDayPlayed = "05/12/2021 00:00:00";
    for (int i = 0; i < 400; ++i) d.unlockedVehicles.push_back("VehicleSkin" + std::to_string(i));
    for (int i = 0; i < 400; ++i) d.unlockedCharSkins.push_back("CharacterSkin" + std::to_string(i));
    for (int i = 0; i < 200; ++i) d.unlockedAdSkins.push_back("RewardSkin" + std::to_string(i));
    d.Save();
  }
  ~LargeSave() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

void BM_SaveLargeRecord(benchmark::State& state) {
  LargeSave save;
  for (auto _ : state) {
    ++Var::gameSaveData().keyCount;  // a real change each time, so every save writes the file
    benchmark::DoNotOptimize(Var::gameSaveData().Save());
  }
  state.counters["bytes"] = static_cast<double>(Storage::ReadText(Var::gameSaveData().SavePath())->size());
}
BENCHMARK(BM_SaveLargeRecord)->Unit(benchmark::kMicrosecond);

// The start-up load: read, parse, migrate (nothing to do) and the default-skin pass, which
// saves the record once more.
void BM_LoadLargeRecord(benchmark::State& state) {
  LargeSave save;
  for (auto _ : state) {
    Var::gameSaveData().Load();
    benchmark::DoNotOptimize(Var::gameSaveData().unlockedVehicles.size());
  }
  if (Var::gameSaveData().unlockedVehicles.size() < 400) state.SkipWithError("the record did not load");
}
BENCHMARK(BM_LoadLargeRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
