// The sound of a race as a player hears it: the game boots through its loading scene with the
// content it ships, OpenAL Soft renders its output frame by frame into memory (its loopback
// device: what a sound card would play), the bot rides the first level, and the recording is
// checked by its level in the time windows where the game made something happen. The WAV is
// left in the build folder ("race_sound.wav") to listen to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_system.hpp"
#include "engine/audio/openal_output.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/racing/player.hpp"
#include "game/track/resource_manager.hpp"
#include "game/screens/game_ui_links.hpp"
#include "game/util/audio.hpp"
#include "game/util/audio_group.hpp"
#include "game/util/audio_manager.hpp"
#include "game/util/game_sound.hpp"
#include "game/util/object_pooling.hpp"
#include "support/bot_race_fixture.hpp"
#include "support/fresh_save.hpp"
#include "support/sounding.hpp"

namespace velora::test {
namespace {

using GameState = GameLogic::GameState;
constexpr int RATE = 22050;

GameState State() { return The::gameLogic ? The::gameLogic->CurrentGameState() : GameState::None; }

// Loudness of one band of the recording (both channels mixed) between two times, in dB: a
// two-pole band made of a high pass at `low` and a low pass at `high` (0: none).
float BandDecibels(const AudioRecording& rec, float from, float to, float low, float high) {
  const std::vector<float>& s = rec.samples();
  const size_t frames = s.size() / 2;
  const size_t a = std::min(frames, static_cast<size_t>(std::max(0.0f, from) * RATE));
  const size_t b = std::min(frames, static_cast<size_t>(std::max(0.0f, to) * RATE));
  if (b <= a) return -200.0f;
  const float hp = low > 0.0f ? std::exp(-2.0f * 3.14159265f * low / RATE) : 0.0f;
  const float lp = high > 0.0f ? std::exp(-2.0f * 3.14159265f * high / RATE) : 0.0f;
  // Run the filters in from a little earlier so they have settled at `from`.
  const size_t start = a > RATE / 20 ? a - RATE / 20 : 0;
  float hpState = 0.0f, hpLast = 0.0f, lp1 = 0.0f, lp2 = 0.0f, hp2 = 0.0f, hp2Last = 0.0f;
  double sum = 0.0;
  for (size_t i = start; i < b; ++i) {
    float x = 0.5f * (s[2 * i] + s[2 * i + 1]);
    if (low > 0.0f) {
      hpState = hp * (hpState + x - hpLast);
      hpLast = x;
      hp2 = hp * (hp2 + hpState - hp2Last);
      hp2Last = hpState;
      x = hp2;
    }
    if (high > 0.0f) {
      lp1 = (1.0f - lp) * x + lp * lp1;
      lp2 = (1.0f - lp) * lp1 + lp * lp2;
      x = lp2;
    }
    if (i >= a) sum += static_cast<double>(x) * x;
  }
  const double rms = std::sqrt(sum / static_cast<double>(b - a));
  return rms > 1e-7 ? static_cast<float>(20.0 * std::log10(rms)) : -200.0f;
}

class RaceSoundTest : public BotRaceFixture {
 protected:
  void SetUp() override {
    BotRaceFixture::SetUp();
    std::string error;
    std::unique_ptr<AudioBackend> loopback = OpenAlOutput::OpenLoopback(recording_, RATE, error);
    ASSERT_NE(loopback, nullptr) << error;
    AudioSystem::Get().SetBackend(std::move(loopback));
  }
  void TearDown() override {
    AudioSystem::Get().SetBackend(nullptr);
    Audio::SetSoundEnabled(true);
    Audio::SetMusicEnabled(true);
    BotRaceFixture::TearDown();
  }
  float Now() const { return recording_.seconds(); }

  AudioRecording recording_;
  FreshSave freshSave_;
};

TEST_F(RaceSoundTest, ARaceSoundsItsStartEngineCoinsAndLandingsAndMutedIsSilent) {
  // A generated level: a field, jumps, coins; the bot may buy an upgrade before it starts.
  ASSERT_NO_FATAL_FAILURE(ReachMainMenu(5, {.config = {}, .shopping = true}));
  const float menu = Now();
  for (int i = 0; i < 90; ++i) ASSERT_TRUE(FrameWithoutBot());
  const float menuMusic = BandDecibels(recording_, menu + 0.5f, Now(), 0.0f, 0.0f);

  float raceStart = -1.0f;
  for (int i = 0; i < 600 && raceStart < 0.0f; ++i) {
    const float before = Now();
    ASSERT_TRUE(Frame());
    if (State() == GameState::Gameplay) raceStart = before;
  }
  ASSERT_GE(raceStart, 0.0f) << "the bot never started the race";

  Player* player = The::player;
  ASSERT_NE(player, nullptr);

  std::vector<float> coins, landings;
  float lastCoins = player->coins;
  bool wasGrounded = player->grounded;
  int flips = 0, lastFlipCount = player->flipCount;
  std::set<std::string> heard;
  for (int i = 0; i < 60 * 25 && State() == GameState::Gameplay; ++i) {
    const float before = Now();
    ASSERT_TRUE(Frame());
    NoteSounding(heard);
    flips += std::max(0, player->flipCount - lastFlipCount);  // counted per jump, from 0
    lastFlipCount = player->flipCount;
    if (player->coins > lastCoins) coins.push_back(before);
    if (!wasGrounded && player->grounded && !player->dead) landings.push_back(before);
    lastCoins = player->coins;
    wasGrounded = player->grounded;
  }
  const float raceEnd = Now();

  Audio::SetSoundEnabled(false);
  Audio::SetMusicEnabled(false);
  const float muted = Now();
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(Frame());
  const float silence = BandDecibels(recording_, muted + 0.2f, Now(), 0.0f, 0.0f);
  ASSERT_TRUE(recording_.WriteWav("race_sound.wav"));

  // The menu music plays before the race.
  EXPECT_GT(menuMusic, -40.0f);
  // The race start: a bright pluck over everything else in its first half second.
  const float startBand = BandDecibels(recording_, raceStart, raceStart + 0.5f, 400.0f, 4000.0f);
  EXPECT_GT(startBand, -35.0f) << "the race start sound";
  // The engine loop hums low all through the race.
  EXPECT_GT(BandDecibels(recording_, raceStart + 2.0f, raceEnd, 30.0f, 300.0f), -45.0f) << "the engine loop";
  // Each coin stands out in the high band over the race around it.
  const float highMedian = [&] {
    std::vector<float> levels;
    for (float t = raceStart + 1.0f; t + 0.1f < raceEnd; t += 0.1f) levels.push_back(BandDecibels(recording_, t, t + 0.1f, 900.0f, 6000.0f));
    std::nth_element(levels.begin(), levels.begin() + static_cast<long>(levels.size() / 2), levels.end());
    return levels.empty() ? -200.0f : levels[levels.size() / 2];
  }();
  ASSERT_FALSE(coins.empty()) << "the player took no coin";
  int heardCoins = 0;
  for (float t : coins) heardCoins += BandDecibels(recording_, t, t + 0.12f, 900.0f, 6000.0f) > highMedian + 6.0f ? 1 : 0;
  EXPECT_GE(heardCoins, static_cast<int>(coins.size()) * 3 / 4) << coins.size() << " coins, median high band " << highMedian;
  // A landing thuds: the low band right after it is louder than just before it.
  ASSERT_FALSE(landings.empty()) << "the player never landed from a jump";
  int heardLandings = 0;
  for (float t : landings)
    heardLandings += BandDecibels(recording_, t, t + 0.15f, 30.0f, 400.0f) > BandDecibels(recording_, t - 0.15f, t, 30.0f, 400.0f) + 3.0f;
  EXPECT_GE(heardLandings * 2, static_cast<int>(landings.size())) << heardLandings << " of " << landings.size() << " landings";
  // The bot flips off the level's jumps, and each flip that comes round is heard.
  EXPECT_GT(flips, 0);
  EXPECT_TRUE(heard.count("carFlip")) << flips << " flips";
  EXPECT_TRUE(heard.count("collectCoin"));
  // With sound and music off nothing is heard at all.
  EXPECT_LT(silence, -90.0f);
  // Nothing clips, however many sounds play at once.
  EXPECT_LE(recording_.PeakDecibels(0.0f, Now()), 0.0f);
}

// The game state machine's music source, as the game's own links prepare it: the main menu
// plays mainMenuLoop, the same level reloaded as the environment's bonus level plays
// bonusTrackLoop, both through the music group, fading in; an ordinary race's start fades the
// menu's music out, a bonus race keeps its own.
TEST_F(RaceSoundTest, TheMenuPlaysItsLoopABonusLevelItsOwnAndOnlyAnOrdinaryRaceStartFadesItOut) {
  ASSERT_NO_FATAL_FAILURE(ReachMainMenu(5));
  const AudioGroup* menuLoop = The::resources->sounds.mainMenuLoop;
  const AudioGroup* bonusLoop = The::resources->sounds.bonusTrackLoop;
  ASSERT_TRUE(menuLoop && menuLoop->HasClips() && bonusLoop && bonusLoop->HasClips()) << "the shipped music";
  ASSERT_NE(menuLoop->GetClip(0), bonusLoop->GetClip(0));
  struct Case {
    const char* name;
    bool bonus;
    const AudioGroup* loop;
  };
  for (const Case& c : {Case{"main menu", false, menuLoop}, Case{"bonus level", true, bonusLoop}}) {
    SCOPED_TRACE(c.name);
    if (c.bonus) {
      Var::gameSaveData().transitionLevelActive = true;
      Var::gameSaveData().Save();
      const int loads = engine_->scenes().loadCount();
      The::gameLogic->RestartScene(0.0f);
      for (int i = 0; i < 900 && !(engine_->scenes().loadCount() > loads && State() == GameState::MainMenu); ++i)
        ASSERT_TRUE(FrameWithoutBot());
      ASSERT_EQ(State(), GameState::MainMenu);
      ASSERT_TRUE(Var::gameSaveData().transitionLevelActive) << "the save is on the bonus level";
    }
    AudioSource& music = The::gameLogic->musicAudioSource;
    EXPECT_EQ(music.clip(), c.loop->GetClip(0));
    EXPECT_EQ(music.outputAudioMixerGroup(), &AudioManager::MusicGroup());
    EXPECT_TRUE(music.loop());
    const float from = Now();
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(FrameWithoutBot());
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FLOAT_EQ(music.volume(), 1.0f) << "faded in";
    EXPECT_GT(BandDecibels(recording_, from + 0.5f, Now(), 0.0f, 0.0f), -40.0f) << "heard";
    ASSERT_NO_FATAL_FAILURE(RideIntoRace());
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(Frame());
    EXPECT_EQ(music.isPlaying(), c.bonus) << "an ordinary race starts by fading the music out; the bonus race rides to it";
  }
}

TEST_F(RaceSoundTest, AButtonsClickSoundsThroughTheGamesOwnClickGroup) {
  ASSERT_NO_FATAL_FAILURE(ReachMainMenu(FRESH_SAVE, {.config = {}, .shopping = true}));
  ASSERT_NE(The::resources, nullptr);
  const AudioGroup* click = The::resources->sounds.click;
  ASSERT_NE(click, nullptr) << "the shipped content has a click group";
  auto clickPlaying = [&] {
    for (GameSound* sound : ObjectPooling::instance->audioParent->gameObject().GetComponentsInChildren<GameSound>(true))
      for (const AudioClip* clip : click->clipList)
        if (clip && sound->source.clip() == clip && sound->source.IsSounding()) return true;
    return false;
  };
  EXPECT_FALSE(clickPlaying());
  GameUILinks::Current().ClickFeedback();  // what every button asks on release
  EXPECT_TRUE(clickPlaying());
}

}  // namespace
}  // namespace velora::test
