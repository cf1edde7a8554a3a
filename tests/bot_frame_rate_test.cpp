// The bot drives the same at any drawing rate: a window's frames (slow, uneven) are played in
// game frames of the bot's own length, so its decisions and finger moves, and the pointer the
// player reads once a frame, come as often in game time as in the headless runner.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/scene/engine.hpp"
#include "game/scene/bot_session.hpp"
#include "game/scene/game.hpp"
#include "support/game_fixture.hpp"

namespace velora::test {
namespace {

class FrameRecorder : public ComponentOf<FrameRecorder> {
 public:
  std::vector<float> deltas;
  std::vector<bool> pressed;
  std::vector<bool> held;

 protected:
  void Update() override {
    deltas.push_back(Time::deltaTime());
    pressed.push_back(Input::GetMouseButtonDown(0));
    held.push_back(Input::GetMouseButton(0));
  }
};

struct Frames {
  Engine engine;
  FrameRecorder* recorder = nullptr;
  int draws = 0;

  Frames() {
    Time::Reset();
    Input::State().Reset();
    recorder = &engine.scene().CreateGameObject("recorder").AddComponent<FrameRecorder>();
    engine.AddRenderHook([this] { ++draws; });
  }
  ~Frames() { Input::State().Reset(); }

  // No game scene: the session runs frames until the platform's last one.
  void Play(HeadlessPlatform& platform) {
    BotSession session(engine, platform);
    EXPECT_FALSE(session.ReachMainMenu(100.0f));
    EXPECT_TRUE(session.ended());
    framesDrawn = session.frames();
  }
  uint64_t framesDrawn = 0;
};

}  // namespace

TEST(BotSessionFramesTest, LongFramesArePlayedInTheBotsFramesDrawnOnceAndShortOnesAsTheyCome) {
  constexpr float F = BotSession::FRAME_SECONDS;
  Frames frames;
  HeadlessPlatform platform;
  // A person's touch arrives with the platform's first frame.
  platform.SetInputFeeder([&platform](InputState& input, float) {
    if (platform.frame() != 0) return;
    input.PointerMove(100.0f, 100.0f);
    input.PointerDown();
  });
  // 0.06 s: three game frames and 0.01 s over; with it 0.02 s: one, 0.0033 s over; 0.0283 s:
  // one, 0.0117 s over; 0.0127 s is less than a game frame: played as it is.
  platform.SetFrameTimes({0.06f, 0.01f, 0.025f, 0.001f});
  platform.SetFrameLimit(4);
  frames.Play(platform);

  const std::vector<float>& deltas = frames.recorder->deltas;
  ASSERT_EQ(deltas.size(), 6u);
  for (size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(deltas[i], F) << "game frame " << i;
  EXPECT_NEAR(deltas[5], 0.096f - 5.0f * F, 1e-5f);
  // One picture per platform frame, and the game clock keeps to the platform's.
  EXPECT_EQ(frames.draws, 4);
  EXPECT_EQ(frames.framesDrawn, 4u);
  EXPECT_NEAR(Time::unscaledTime(), 0.096, 1e-5);
  // Each game frame has its own input frame: the press is the first one's, the finger stays down.
  EXPECT_EQ(frames.recorder->pressed, (std::vector<bool>{true, false, false, false, false, false}));
  EXPECT_EQ(frames.recorder->held, std::vector<bool>(6, true));
}

TEST(BotSessionFramesTest, AStallIsPlayedNoLongerThanTheEnginesLongestFrame) {
  constexpr float F = BotSession::FRAME_SECONDS;
  Frames frames;
  frames.engine.maximumDeltaTime = 0.11f;  // six game frames and a little
  HeadlessPlatform platform;
  platform.SetFrameTimes({1.0f});
  platform.SetFrameLimit(1);
  frames.Play(platform);
  EXPECT_EQ(frames.recorder->deltas, std::vector<float>(6, F));
  EXPECT_EQ(frames.draws, 1);
  EXPECT_NEAR(Time::unscaledTime(), 6.0 * F, 1e-5);
}

namespace {

class BotFrameRateTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    GameLogic::SetLinks(nullptr);  // the real scene's systems, not the recording links
    InitServices();
  }

  // Levels from a fresh save with the platform's frames taking `frameTimes` in turn (the boot
  // included, as in a window), each from a clean process.
  std::vector<BotSession::LevelResult> PlayLevels(const std::vector<float>& frameTimes, int levels) {
    TearDown();
    SetUp();
    HeadlessPlatform platform(FRAME_TIME);
    platform.SetFrameTimes(frameTimes);
    BotSession session(*engine_, platform);
    Game::RegisterScenes(*engine_);
    Game::Boot(*engine_);
    std::vector<BotSession::LevelResult> results;
    EXPECT_TRUE(session.ReachMainMenu(30.0f));
    for (int i = 0; i < levels && !HasFailure(); ++i) {
      results.push_back(session.PlayLevel());
      EXPECT_TRUE(session.ReachMainMenu(BotSession::MENU_LIMIT_SECONDS));
    }
    return results;
  }
};

std::string Describe(const std::vector<BotSession::LevelResult>& results) {
  std::ostringstream out;
  for (const BotSession::LevelResult& r : results) out << "\n  " << BotSession::ResultLine(r);
  return out.str();
}

}  // namespace

// Eight levels from a fresh save take the bot through the tutorials, a bonus level and the
// first generated tracks with the full field: at 20 frames a second, steady or uneven, it
// finishes every race as it does at 60, wins and loses the same ones and dies no more than
// once more in any.
TEST_F(BotFrameRateTest, TheBotRacesAsWellInSlowUnevenFramesAsAtSixtyFramesASecond) {
  constexpr int LEVELS = 8;
  const std::vector<BotSession::LevelResult> reference = PlayLevels({FRAME_TIME}, LEVELS);
  ASSERT_EQ(reference.size(), static_cast<size_t>(LEVELS));
  struct Case {
    const char* name;
    std::vector<float> frameTimes;
  };
  const Case cases[] = {
      {"20 frames a second", {0.05f}},
      {"uneven frames of 26 to 70 ms", {0.03f, 0.07f, 0.05f, 0.026f, 0.061f, 0.04f}},
  };
  for (const Case& c : cases) {
    const std::vector<BotSession::LevelResult> slow = PlayLevels(c.frameTimes, LEVELS);
    SCOPED_TRACE(std::string(c.name) + ":" + Describe(slow) + "\nat 60 frames a second:" + Describe(reference));
    ASSERT_EQ(slow.size(), reference.size());
    for (size_t i = 0; i < slow.size(); ++i) {
      SCOPED_TRACE(BotSession::ResultLine(slow[i]));
      EXPECT_EQ(slow[i].level, reference[i].level);
      EXPECT_EQ(slow[i].bonus, reference[i].bonus);
      EXPECT_NE(slow[i].outcome, BotSession::Outcome::Stuck);
      EXPECT_STREQ(BotSession::OutcomeName(slow[i].outcome), BotSession::OutcomeName(reference[i].outcome));
      EXPECT_LE(slow[i].deaths, reference[i].deaths + 1);
    }
  }
}

}  // namespace velora::test
