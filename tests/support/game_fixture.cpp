/*
 * Gives each game test a known starting state and the means to boot the game and step it frame by
 * frame. SetUp and TearDown both run ResetProcessState, because saves, start-up lists and the
 * registry are static and outlive a test. FakeGameLogicLinks takes the place of the scene: it
 * records requests in a journal and answers from fields the test sets. Tests bring up the services
 * if they need them, then boot or run frames, and read the journal or the analytics events.
 */
#include "support/game_fixture.hpp"

#include <filesystem>
#include <fstream>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/storage/storage.hpp"
#include "game/core/game_initializer.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/scene/game.hpp"
#include "game/services/analytics_log.hpp"
#include "game/services/orvanta.hpp"
#include "game/services/publisher_settings.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/velora_initializer.hpp"

namespace velora::test {

MaterialPtr FakeGameLogicLinks::FlashMaterial() const {
  return The::resources ? The::resources->materials.whiteFlash : nullptr;
}

bool FakeGameLogicLinks::PrepareMenuMusic(AudioSource& source, bool bonusLevel) {
  // Recorded before the check below, so a request that is turned down still shows in the journal.
  journal.push_back(std::string("PrepareMenuMusic:") + (bonusLevel ? "bonusTrackLoop" : "mainMenuLoop"));
  if (!musicGroupSet) return false;
  source.SetClip(musicClip);
  return true;
}

void FakeGameLogicLinks::StartOpponentRacing(int opponent, float delay) {
  journal.push_back("StartOpponentRacing:" + std::to_string(opponent));
  opponentStartDelays.push_back(delay);
}

void FakeGameLogicLinks::SetOpponentCoins(int opponent, double coins) {
  // Filled with -1 so that an opponent who was never given coins differs from one who was given 0.
  // With three opponents and a first call for index 1, the list becomes -1, coins, -1.
  if (opponentCoins.size() < opponentRacePositions.size()) opponentCoins.resize(opponentRacePositions.size(), -1.0);
  opponentCoins.at(opponent) = coins;
}

std::vector<std::string> FakeGameLogicLinks::Entries(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& entry : journal)
    if (entry.rfind(prefix, 0) == 0) out.push_back(entry);
  return out;
}

namespace {
void ResetProcessState() {
  Orvanta::resetForTests();
  Var::gameSaveData() = GameSaveData();
  Var::settingsSaveData() = SettingsSaveData();
  GameInitializer::Instance = nullptr;
  GameInitializer::initialized = false;
  VeloraInitializer::contentSets.clear();
  VeloraInitializer::tutorialLevels.clear();
  VeloraInitializer::trackRhythms.clear();
  VeloraInitializer::bonusTrackRhythms.clear();
  VeloraInitializer::trackLengthRhythm.clear();
  VeloraInitializer::randomCurrency.clear();
  VeloraInitializer::badDevice = false;
  VeloraInitializer::platformApiLevel.reset();
  VeloraInitializer::forceLowGraphics = false;
  GameLogic::levelsCompletedInSession = 0;
  The::gameLogic = nullptr;
  The::resources = nullptr;
  The::camera = nullptr;
  The::raceLogic = nullptr;
  The::gameUI = nullptr;
  The::player = nullptr;
  The::world = nullptr;
  The::backgroundProps = nullptr;
  Input::State() = InputState();
  Time::Reset();
}
}  // namespace

void GameFixture::SetUp() {
  Log::SetEcho(false);
  Log::Clear();
  folder_ = Storage::UseTemporaryDataFolder();
  // Runs before the engine exists, so no scene object sees the state of an earlier test.
  ResetProcessState();
  // A fixed seed and a fixed day make the random draws and the date repeatable between runs.
  Random::Global().Seed(1234);
  Var::SetTodayForTests([] { return DateTime{2021, 5, 12}; });
  GameLogic::SetLinks(&links_);
  engine_ = std::make_unique<Engine>();
  physics_ = std::make_unique<ScenePhysics>(*engine_);
}

void GameFixture::TearDown() {
  // The engine goes while the links and the registry are still set, so anything its scenes reach
  // for while being destroyed is there. Only then are they cleared.
  engine_.reset();
  physics_.reset();
  GameLogic::SetLinks(nullptr);
  Var::SetLinks(nullptr);
  Var::SetTodayForTests(nullptr);
  ResetProcessState();
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
  Log::SetEcho(true);
}

void GameFixture::InitServices(const std::string& remoteConfig) {
  PublisherSettings settings;
  // An empty string leaves the bundled configuration in use.
  settings.remoteConfig = remoteConfig;
  Orvanta::configure(settings, VELORA_CONTENT_DIR);
  Orvanta::init(OrvantaConfig{});
}

std::string GameFixture::WriteConfigFile(const std::string& config) const {
  const std::string path = folder_ + "/remote_config_under_test.json";
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before its path is returned.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << config;
  return path;
}

bool GameFixture::BootToMainMenu(int frameLimit) {
  Game::RegisterScenes(*engine_);
  Game::Boot(*engine_);
  return RunUntil(
      [] { return The::gameLogic && The::gameLogic->CurrentGameState() == GameLogic::GameState::MainMenu; },
      frameLimit);
}

void GameFixture::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Frame(FRAME_TIME);
}

bool GameFixture::RunUntil(const std::function<bool()>& condition, int frameLimit) {
  for (int i = 0; i < frameLimit; ++i) {
    if (condition()) return true;
    engine_->Frame(FRAME_TIME);
  }
  // The condition is tested before each frame and once more here, so a change made by the last
  // frame counts. With a limit of 0 it is still tested once, without running a frame.
  return condition();
}

GameLogic& GameFixture::Logic() {
  if (!The::gameLogic) ADD_FAILURE() << "no state machine is registered";
  return *The::gameLogic;
}

std::vector<std::string> GameFixture::AnalyticsEvents() {
  std::vector<std::string> events;
  for (const nlohmann::json& line : AnalyticsLog::ReadAll()) {
    std::string text = line.value("event", "");
    if (line.contains("values") && line["values"].is_object())
      for (const auto& [key, value] : line["values"].items()) text += " " + key + "=" + value.dump();
    events.push_back(text);
  }
  return events;
}

}  // namespace velora::test
