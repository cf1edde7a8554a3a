// The game camera in the game's own level: it moves with the scene's fades, and it poses
// itself after the player has moved in the same physics step.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/camera.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/racing/player.hpp"
#include "game/racing/skins/char_skin.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "game/scene/world_scene.hpp"
#include "game/world/game_camera.hpp"
#include "support/game_fixture.hpp"

namespace velora::test {
namespace {

class CameraInLevelTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    GameLogic::SetLinks(nullptr);  // the real scene's systems: the fades reach the camera
    InitServices();
  }
};

TEST_F(CameraInLevelTest, MovesInBehindTheOpenFadeAndOutBehindTheCloseFade) {
  ASSERT_TRUE(BootToMainMenu());
  ASSERT_NE(The::camera, nullptr);
  const GameCamera* camera = The::camera;
  // The level comes up with the open fade: the camera starts 10 units up and holds there for
  // the fade's first 0.2 s.
  EXPECT_TRUE(camera->transitioning());
  EXPECT_EQ(camera->animationOffset, Vec3(0.0f, 10.0f, 0.0f));
  RunFrames(40);  // 0.67 s: on its way down
  EXPECT_GT(camera->animationOffset.y, 0.5f);
  EXPECT_LT(camera->animationOffset.y, 9.5f);
  RunFrames(30);  // past 1 s: in place
  EXPECT_FALSE(camera->transitioning());
  EXPECT_EQ(camera->animationOffset, Vec3(0.0f));

  // The reload plays the close fade: the camera rises until the scene goes.
  Logic().RestartScene(0.75f);
  EXPECT_TRUE(camera->transitioning());
  RunFrames(30);
  ASSERT_EQ(The::camera, camera) << "reloaded before the delay";
  EXPECT_GT(camera->animationOffset.y, 1.0f);
  EXPECT_LT(camera->animationOffset.y, 10.0f);
  const float risen = camera->animationOffset.y;
  RunFrames(5);
  EXPECT_GT(camera->animationOffset.y, risen);

  // 0.83 s in, the scene has reloaded (the old camera would stand short of 10 units up, still
  // rising): the next level's camera holds 10 units up behind its open fade.
  RunFrames(15);
  ASSERT_NE(The::camera, nullptr);
  EXPECT_TRUE(The::camera->transitioning());
  EXPECT_EQ(The::camera->animationOffset, Vec3(0.0f, 10.0f, 0.0f));
}

// The world scene gives its camera the follow rates of the content folder it builds from: a
// copy of the shipped camera file with one rate changed shows the value comes from the file.
TEST_F(CameraInLevelTest, FollowsAtTheRatesOfItsContentFolder) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("velora_camera_follow_" + std::to_string(::getpid()));
  fs::create_directories(folder / "world");
  fs::copy_file(fs::path(VELORA_CONTENT_DIR) / "world" / "world.json", folder / "world" / "world.json");
  nlohmann::json camera = nlohmann::json::parse(std::ifstream(fs::path(VELORA_CONTENT_DIR) / "world" / "camera.json"));
  ASSERT_EQ(camera["follow"]["sideways"], 25) << "the shipped file holds the design's rate";
  camera["follow"]["sideways"] = 12.5;
  std::ofstream(folder / "world" / "camera.json") << camera.dump();

  WorldScene::Build(engine_->scene(), folder.string());
  fs::remove_all(folder);
  ASSERT_NE(The::camera, nullptr);
  EXPECT_EQ(The::camera->followRates.sideways, 12.5f);
  EXPECT_EQ(The::camera->followRates.height, 10.0f);
  EXPECT_EQ(The::camera->followRates.pathTurn, 5.0f);
}

TEST_F(CameraInLevelTest, ReadsTheHeightOfThePlayersFirstSeat) {
  ASSERT_TRUE(BootToMainMenu());
  ASSERT_NE(The::camera, nullptr);
  ASSERT_NE(The::player, nullptr);
  ASSERT_FALSE(The::player->charSkins.empty());
  const CharSkin* rider = The::player->charSkins.front();
  ASSERT_NE(rider->parentHolder, nullptr);
  float seat = 0.0f;  // the seat's place under the vehicle's pivots, added up to the skin
  for (const Transform* t = rider->parentHolder; t && t != &The::player->vehicleSkin->transform(); t = t->parent())
    seat += t->localPosition.y;
  ASSERT_NE(seat, 0.0f) << "the content's seat height is what this test reads";
  CameraPlayerView view;
  ASSERT_TRUE(The::camera->links.ReadPlayer(view));
  EXPECT_FLOAT_EQ(view.riderHeight, seat);
}

TEST_F(CameraInLevelTest, FollowsWhereThePlayerIsAfterTheSameStep) {
  ASSERT_TRUE(BootToMainMenu());
  ASSERT_NE(The::camera, nullptr);
  ASSERT_NE(The::player, nullptr);
  Logic().StartGame();
  RunFrames(120);  // up to race speed
  const GameCamera& camera = *The::camera;
  const Player& player = *The::player;
  ASSERT_NE(player.pathSpace, nullptr);
  for (int frame = 0; frame < 5; ++frame) {
    SCOPED_TRACE(frame);
    const float before = player.position.z;
    RunFrames(1);
    ASSERT_GT(player.position.z - before, 0.3f) << "the player is racing";
    // The follow point from the player's path frame of this step, with the camera's own
    // smoothed place in the pipe and drop.
    Vec3 expected = player.pathSpace->position() +
                    player.pathSpace->rotation() *
                        Vec3(0.9f * camera.playerPosition.x, camera.playerPosition.y + camera.charHeightOffset + 4.0f, 0.0f);
    expected.y += camera.yOffset;
    EXPECT_LT(glm::length(camera.targetPosition - expected), 1e-3f);
  }
}

// Phones are taller than 9:16: there the race keeps the sideways view it has at 9:16 (the pipe's
// sides, the racers beside the player) and gains height; at 9:16 and wider nothing changes.
TEST_F(CameraInLevelTest, TallerScreensKeepTheSidewaysViewOfNineBySixteen) {
  ASSERT_TRUE(BootToMainMenu());
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(The::camera, nullptr);
  Logic().StartGame();
  RunFrames(120);  // racing, the field of view running with speed
  const float fieldOfView = camera->fieldOfView;
  ASSERT_GE(fieldOfView, GameCamera::DEFAULT_FOV - 1.0f);
  const float halfTan = std::tan(0.5f * fieldOfView * math::DEG2RAD);
  struct Case {
    const char* screen;
    float aspect;
    float sideways;  // tangent of half the horizontal field of view
  };
  const Case cases[] = {
      {"1080x2340", 1080.0f / 2340.0f, halfTan * 9.0f / 16.0f},
      {"1080x2400", 1080.0f / 2400.0f, halfTan * 9.0f / 16.0f},
      {"1080x1920", 1080.0f / 1920.0f, halfTan * 1080.0f / 1920.0f},
      {"1536x2048", 1536.0f / 2048.0f, halfTan * 1536.0f / 2048.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    camera->aspect = c.aspect;  // as the renderer sets it from the screen each frame
    const Mat4 projection = camera->ProjectionMatrix();
    EXPECT_NEAR(1.0f / std::abs(projection[0][0]), c.sideways, 1e-4f) << "horizontal view";
    const float upwards = 1.0f / projection[1][1];
    EXPECT_NEAR(upwards, c.sideways / c.aspect, 1e-4f) << "the vertical view follows from it";
    EXPECT_GE(upwards, halfTan - 1e-5f) << "never less than the race's own vertical field of view";
    EXPECT_FLOAT_EQ(camera->fieldOfView, fieldOfView) << "the game's value is left as the game set it";
  }
}

}  // namespace
}  // namespace velora::test
