#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/shader_globals.hpp"
#include "engine/render/static_batch.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/racing/pawn.hpp"
#include "game/track/track.hpp"
#include "game/track/track_piece.hpp"
#include "game/world/background_props.hpp"
#include "game/world/game_camera.hpp"
#include "game/world/world.hpp"
#include "support/game_fixture.hpp"

using namespace velora;

namespace {

struct WorldLevelTest : test::GameFixture {};

TEST_F(WorldLevelTest, GameSceneBuildsTheLevelInsideItsEnvironment) {
  InitServices();
  ASSERT_TRUE(BootToMainMenu());
  ASSERT_NE(The::world, nullptr);
  World& world = *The::world;
  ASSERT_NE(world.currentEnvironment, nullptr);
  ASSERT_NE(world.currentVariation, nullptr);
  ASSERT_NE(world.track, nullptr);
  EXPECT_GT(world.track->allTrackPieces.size(), 5u);
  EXPECT_GT(world.track->length, 100.0f);
  ASSERT_NE(world.track->player, nullptr);
  const Skybox& sky = world.currentVariation->skybox;
  EXPECT_EQ(Material::GetGlobalVector(ShaderGlobals::SKY_TOP_COLOR), sky.topColor);
  EXPECT_FLOAT_EQ(Material::GetGlobalFloat(ShaderGlobals::FOG_END), sky.fogEnd);
  ASSERT_NE(The::camera, nullptr);
  // The fixture's links only record state changes, so the camera takes the state machine's
  // state when it starts.
  EXPECT_EQ(The::camera->gameState(), GameLogic::GameState::MainMenu);
  RunFrames(120);  // the camera glides into its menu framing
  EXPECT_FLOAT_EQ(The::camera->camera->farClipPlane, sky.fogEnd);
  // The camera frames the player at the start: in front of it and within the fog.
  const Vec3 toPlayer = world.track->player->transform().position() - The::camera->transform().position();
  EXPECT_GT(glm::dot(toPlayer, The::camera->transform().forward()), 0.0f);
  EXPECT_LT(glm::length(toPlayer), sky.fogStart);
  EXPECT_FALSE(world.gameObject().GetComponentsInChildren<StaticBatch>(true).empty());
}

}  // namespace
