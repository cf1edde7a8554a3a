// The game camera in the game's own level: it moves with the scene's fades, and it poses
// itself after the player has moved in the same physics step.
#include <gtest/gtest.h>

#include "engine/scene/transform.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/racing/player.hpp"
#include "game/shop/char_skin.hpp"
#include "game/shop/pawn_skin.hpp"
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

}  // namespace
}  // namespace velora::test
