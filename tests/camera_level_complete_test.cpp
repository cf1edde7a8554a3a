// The level complete framing, as the shipped camera data frames the finish: the bot rides a
// fresh save's first level through the game's own level cycle, crosses the finish line and
// parks; the camera glides from the race framing to the level complete one and shows the
// player's vehicle with open track before it and sky above, not a pipe wall from close up.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/ui_system.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/racing/bot/bot.hpp"
#include "game/racing/player.hpp"
#include "game/scene/bot_session.hpp"
#include "game/scene/game.hpp"
#include "game/track/center_line.hpp"
#include "game/track/track.hpp"
#include "game/world/camera_settings.hpp"
#include "game/world/game_camera.hpp"
#include "game/world/world.hpp"
#include "support/game_fixture.hpp"

namespace velora::test {
namespace {

using GameState = GameLogic::GameState;

class LevelCompleteCameraTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    GameLogic::SetLinks(nullptr);  // the real scene's systems: the state machine tells the camera
    InitServices();
  }

  // One frame with the bot's hand on the input, as the bot session runs them.
  bool Frame(HeadlessPlatform& platform) {
    if (!platform.BeginFrame()) return false;
    bot_.Drive(Input::State(), Time::fixedDeltaTime());
    engine_->Frame(platform.FrameDelta());
    platform.EndFrame();
    return true;
  }

  Bot bot_;
};

GameState State() { return The::gameLogic ? The::gameLogic->CurrentGameState() : GameState::None; }

// The direction through a viewport point ((0, 0) bottom left, (1, 1) top right) of a camera
// looking along its +z.
Vec3 ViewportRay(const Camera& camera, float x, float y) {
  const Transform& t = camera.transform();
  const float h = std::tan(0.5f * camera.fieldOfView * math::DEG2RAD);
  return math::Normalized(t.forward() + t.up() * (h * (2.0f * y - 1.0f)) + t.right() * (h * camera.aspect * (2.0f * x - 1.0f)));
}

// A point in the frame of the track at the player: x across, y above the floor, z along.
Vec3 InTrackFrame(const Track::PathPoint& frame, const Vec3& world) {
  return glm::inverse(frame.rotation) * (world - frame.position);
}

// True where a point is in the open: above the pipe's floor or wall under it.
bool InTheOpen(const Vec3& local) { return local.y >= PipeSection::FloorHeightAt(local.x) - 0.01f; }

}  // namespace

TEST_F(LevelCompleteCameraTest, FramesTheParkedPlayerWithTrackBeforeItAndSkyAbove) {
  CameraSettings authored;
  std::string error;
  ASSERT_TRUE(CameraSettings::LoadFile(CameraSettings::FilePath(VELORA_CONTENT_DIR), authored, error)) << error;
  const CameraOrientation& framing = authored.orientations[static_cast<size_t>(GameState::LevelComplete)];

  HeadlessPlatform platform(FRAME_TIME);
  UiSystem ui;  // the bot taps the start area through it
  ui.Install(*engine_, platform);
  BotSession session(*engine_, platform);
  // The player stays on the result: no tap on the level complete screen's button.
  bot_.SetLevelCompleteTaps(false);
  Game::RegisterScenes(*engine_);
  Game::Boot(*engine_);
  ASSERT_TRUE(session.ReachMainMenu(30.0f));

  // The bot taps the start and rides to the finish line.
  int frames = 0;
  while (State() != GameState::LevelComplete && frames < 120 * 60) {
    ASSERT_TRUE(Frame(platform));
    ++frames;
  }
  ASSERT_EQ(State(), GameState::LevelComplete) << "the bot did not finish the first level";
  // The player parks and the camera glides in.
  for (int i = 0; i < 4 * 60; ++i) ASSERT_TRUE(Frame(platform));
  ASSERT_EQ(State(), GameState::LevelComplete);

  ASSERT_NE(The::camera, nullptr);
  ASSERT_NE(The::camera->camera, nullptr);
  ASSERT_NE(The::player, nullptr);
  ASSERT_NE(The::world, nullptr);
  ASSERT_NE(The::world->track, nullptr);
  const GameCamera& gameCamera = *The::camera;
  const Camera& camera = *gameCamera.camera;
  EXPECT_EQ(gameCamera.gameState(), GameState::LevelComplete);
  // The race widened the view to 90 degrees or more; the level complete framing has its own.
  EXPECT_NEAR(camera.fieldOfView, framing.fieldOfView, 0.5f);
  EXPECT_NEAR(gameCamera.distance, framing.distance, 0.1f);

  // The vehicle stands in the middle part of the frame, neither filling it nor lost in it.
  const Vec3 vehicle = The::player->transform().position() + The::player->transform().up() * 1.5f;
  const Vec3 onScreen = camera.WorldToViewportPoint(vehicle);
  EXPECT_GT(onScreen.z, 8.0f);
  EXPECT_LT(onScreen.z, 40.0f);
  EXPECT_GT(onScreen.x, 0.15f);
  EXPECT_LT(onScreen.x, 0.85f);
  EXPECT_GT(onScreen.y, 0.1f);
  EXPECT_LT(onScreen.y, 0.6f);  // the lower part: the track and sky take the rest

  // The camera hangs in the open inside the pipe, and its line of sight runs down the open
  // track past the vehicle instead of meeting a wall or the floor from close up.
  const Track::PathPoint frame = The::world->track->GetPointAtPosition(The::player->position.z);
  const Vec3 eye = InTrackFrame(frame, camera.transform().position());
  EXPECT_TRUE(InTheOpen(eye)) << "camera at x " << eye.x << ", height " << eye.y;
  const Vec3 centre = glm::inverse(frame.rotation) * ViewportRay(camera, 0.5f, 0.5f);
  for (float d = 1.0f; d <= 40.0f; d += 1.0f) {
    const Vec3 p = eye + centre * d;
    ASSERT_TRUE(InTheOpen(p)) << "the line of sight meets the pipe " << d << " units from the camera";
  }
  EXPECT_GT(centre.z, std::cos(30.0f * math::DEG2RAD)) << "the view looks along the track";
  // The top of the frame is sky: its rays climb.
  EXPECT_GT((glm::inverse(frame.rotation) * ViewportRay(camera, 0.5f, 0.95f)).y, 0.0f);
}

}  // namespace velora::test
