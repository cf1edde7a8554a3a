// Water in the running game: the game boots onto a generated level with the content it ships,
// the bot rides it, and where the player drives into a pool the pool is drawn: its draw reaches
// the render device in the game camera's frame, and its surface stands above the floor the
// player rides on, not under the lane.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/static_batch.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/economy/economy_bot.hpp"
#include "game/track/surface.hpp"
#include "game/racing/bot/bot.hpp"
#include "game/racing/player.hpp"
#include "game/scene/bot_session.hpp"
#include "game/scene/game.hpp"
#include "game/world/level_option.hpp"
#include "support/bot_race_fixture.hpp"
#include "support/recording_render_device.hpp"

namespace velora::test {
namespace {

using GameState = GameLogic::GameState;
GameState State() { return The::gameLogic ? The::gameLogic->CurrentGameState() : GameState::None; }

// The overall level whose race takes the bot through a pool.
constexpr int WATER_LEVEL = 5;

class WaterRaceTest : public BotRaceFixture {
 protected:
  // Whether the device was handed the draw of `renderer`: its own mesh, or its part of a batch.
  bool Drawn(const RecordingRenderDevice& device, const MeshRenderer& renderer) const {
    if (!renderer.isPartOfStaticBatch()) {
      for (const DrawCommand& d : device.draws)
        if (d.mesh == renderer.mesh) return true;
      return false;
    }
    for (StaticBatch* batch : player_->scene().FindObjectsOfType<StaticBatch>())
      for (const StaticBatch::Part& part : batch->parts()) {
        if (part.source != &renderer) continue;
        for (const DrawCommand& d : device.draws)
          if (d.mesh == batch->mesh() && d.indexStart <= part.indexStart &&
              d.indexStart + d.indexCount >= part.indexStart + part.indexCount)
            return true;
      }
    return false;
  }
};

TEST_F(WaterRaceTest, APoolThePlayerDrivesIntoIsDrawnAboveTheFloorUnderIt) {
  ASSERT_NO_FATAL_FAILURE(StartRace(WATER_LEVEL));
  int frames = 0;
  for (; frames < 60 * 60 && State() == GameState::Gameplay && !player_->inLiquid; ++frames) ASSERT_TRUE(Frame());
  ASSERT_TRUE(player_->inLiquid) << "the bot rides through the level's pool; frames " << frames << " state " << static_cast<int>(State());
  ASSERT_NE(player_->liquidSurface, nullptr);
  std::printf("in the water %.2f s into the race\n", frames * FRAME_TIME);
  const MeshRenderer* water = player_->liquidSurface->gameObject().GetComponentInChildren<MeshRenderer>();
  ASSERT_NE(water, nullptr) << "the pool has a model";
  EXPECT_TRUE(water->enabled() && water->gameObject().activeInHierarchy());

  // Its draw reaches the device in the game camera's frame.
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  RecordingRenderDevice device;
  Renderer renderer(device);
  renderer.Render(player_->scene(), camera, 540, 960);
  EXPECT_TRUE(Drawn(device, *water)) << "the pool the player is in is culled or not handed to the device";

  // Its surface stands above the floor at the player: the pool's top, in the player's own
  // track frame, is higher than the vehicle's wheels on the floor, so the lane does not cover it.
  const Transform& space = *player_->pathSpace;
  const Bounds local = water->mesh->bounds;
  const Vec3 top = water->transform().TransformPoint(Vec3(0.0f, local.max.y, 0.0f));
  const float topAbove = space.InverseTransformPoint(top).y - player_->position.y;
  EXPECT_GT(topAbove, 0.2f) << "the water's surface is under the floor the player rides";

  // The level reloaded with the player still in the water (the exit dialog's Exit mid-race):
  // its stay ends as the scene goes, after the pool of sound emitters, and that must not touch
  // the emitter its water loop had (it crashed).
  ASSERT_TRUE(engine_->scenes().LoadScene("Game"));
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(Frame());
  EXPECT_NE(The::gameLogic, nullptr);
}

}  // namespace
}  // namespace velora::test
