// How the racers built from content look in a real level: the vehicle turning about its flip
// pivot on a jump with its rider, the crown on the leader's info point above the rider's head,
// and the floating place label over the opponents near the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/the.hpp"
#include "game/racing/opponent.hpp"
#include "game/racing/pawn_skeleton.hpp"
#include "game/racing/player.hpp"
#include "game/racing/race_logic.hpp"
#include "game/racing/skins/char_skin.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "game/world/game_camera.hpp"
#include "support/race_fixture.hpp"

namespace velora::test {
namespace {

// Degrees between two rotations, whichever sign their quaternions have.
float DegreesBetween(const Quat& a, const Quat& b) {
  const float d = std::min(1.0f, std::fabs(glm::dot(a, b)));
  return glm::degrees(2.0f * std::acos(d));
}

bool IsUnder(const Transform& child, const Transform& ancestor) {
  for (const Transform* t = child.parent(); t; t = t->parent())
    if (t == &ancestor) return true;
  return false;
}

class PawnPresentationTest : public RaceFixture {
 protected:
  // Opens overall level 2 (the first with a field of opponents) and starts the race.
  void StartRace() {
    ASSERT_NO_FATAL_FAILURE(StartRaceOnLevel(2));
    ASSERT_NE(The::raceLogic, nullptr);
  }

  static Player& ThePlayer() { return *The::player; }
};

TEST_F(PawnPresentationTest, ARacerFromContentFlipsItsWholeModelAboutTheFlipPivotOnAJump) {
  StartRace();
  RunFrames(30);
  Player& player = ThePlayer();
  ASSERT_NE(player.vehicleSkin, nullptr);
  const PawnSkin& skin = *player.vehicleSkin;
  ASSERT_NE(skin.flipPivot, nullptr);
  ASSERT_NE(skin.centerPivot, nullptr);
  EXPECT_TRUE(IsUnder(*skin.flipPivot, skin.transform()));
  ASSERT_EQ(player.charSkins.size(), 1u);
  const CharSkin& rider = *player.charSkins.front();
  // The kart's parts and the rider both hang under the flip pivot, so a flip turns them together.
  EXPECT_TRUE(IsUnder(rider.transform(), *skin.flipPivot));
  EXPECT_GE(skin.flipPivot->gameObject().GetComponentsInChildren<MeshRenderer>().size(), 2u);
  ASSERT_NE(rider.skeleton, nullptr);
  EXPECT_NE(rider.skeleton->bones.handL, nullptr);
  EXPECT_NE(rider.skeleton->bones.handR, nullptr);

  // A long jump with the screen held: the flips turn the model, count and pay.
  ASSERT_TRUE(player.grounded);
  const float coinsBefore = player.coins;
  player.Jump(40.0f, Pawn::PhysicsMode::Normal);
  player.touching = true;
  int mostFlips = 0;
  bool riderUpsideDown = false;
  bool pivotFollowsTheAngle = true;
  int frames = 0;
  for (; frames < 400 && !player.grounded; ++frames) {
    RunFrames(1);
    if (player.grounded) break;
    mostFlips = std::max(mostFlips, player.flipCount);
    const float upright = glm::dot(rider.transform().up(), player.transform().up());
    if (upright < -0.5f) riderUpsideDown = true;
    if (DegreesBetween(skin.flipPivot->localRotation, math::Euler(player.flipRotVec)) > 0.05f) pivotFollowsTheAngle = false;
  }
  ASSERT_TRUE(player.grounded) << "the jump never landed";
  EXPECT_GT(frames, 60);
  EXPECT_GE(mostFlips, 1);
  EXPECT_TRUE(riderUpsideDown);
  EXPECT_TRUE(pivotFollowsTheAngle);
  EXPECT_GT(player.coins, coinsBefore) << "the flips paid nothing";
  EXPECT_EQ(player.flipCount, 0);
  // Let go: on the ground the model comes back upright.
  player.touching = false;
  bool uprightOnGround = false;
  for (int i = 0; i < 180 && !uprightOnGround; ++i) {
    RunFrames(1);
    uprightOnGround = player.grounded && DegreesBetween(skin.flipPivot->localRotation, Quat(1.0f, 0.0f, 0.0f, 0.0f)) < 1.0f;
  }
  EXPECT_TRUE(uprightOnGround);
}

TEST_F(PawnPresentationTest, TheLeadersCrownSitsOnItsInfoPointAboveTheRidersHead) {
  StartRace();
  RunFrames(20);  // every starter has started and a ranking pass has run
  Pawn* leader = nullptr;
  for (Pawn* pawn : The::raceLogic->pawns) {
    ASSERT_NE(pawn->infoPoint, nullptr);
    if (pawn->racePosition == 1) leader = pawn;
    else EXPECT_FALSE(pawn->rewardObjectShown()) << "a crown on place " << pawn->racePosition;
  }
  ASSERT_NE(leader, nullptr);
  ASSERT_NE(&ThePlayer(), leader);  // the player starts last
  // The field's leader, one of the starters here, wears the crown from the start.
  ASSERT_TRUE(leader->gameObject().activeInHierarchy());
  EXPECT_TRUE(leader->rewardObjectShown());

  // The player takes the lead: the crown moves to its head, and the old leader's goes.
  Player& player = ThePlayer();
  player.SetPositionOnTrack(Vec3(0.0f, 0.0f, leader->position.z + 10.0f));
  RunFrames(12);
  ASSERT_EQ(player.racePosition, 1);
  ASSERT_TRUE(player.rewardObjectShown());
  const GameObject& crown = *player.rewardObject;
  EXPECT_EQ(crown.transform().parent(), player.infoPoint);
  const MeshRenderer* renderer = crown.GetComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr) << "the crown has no model";
  EXPECT_NE(renderer->mesh, nullptr);
  RunFrames(20);  // past the 0.25 s the old crown takes to go
  EXPECT_FALSE(leader->rewardObjectShown());

  // The info point rides on the rider's head, the crown on the info point. The physics step
  // placed it; the rider's animation has moved the head a little since, within the frame.
  const Transform* head = player.charSkins.front()->skeleton->bones.headCenter;
  ASSERT_NE(head, nullptr);
  const Vec3 up = player.graphicsHolder->rotation() * Vec3(0, 1, 0);
  const Vec3 aboveHead = player.infoPoint->position() - head->position();
  EXPECT_NEAR(glm::dot(aboveHead, up), player.vehicleSkin->infoPointOffset.y, 0.25f);
  EXPECT_NEAR(glm::length(crown.transform().position() - player.infoPoint->position()), 0.0f, 1e-4f);
}

TEST_F(PawnPresentationTest, OpponentsNearTheCameraShowTheirPlaceAndNameFadedByDistance) {
  StartRace();
  RunFrames(60);
  ASSERT_NE(The::camera, nullptr);
  const Vec3 eye = The::camera->transform().position();
  int near = 0;
  Opponent* nearest = nullptr;
  for (Opponent* o : The::raceLogic->opponents) {
    if (!o->gameObject().activeInHierarchy() || o->cheapMode || o->dead) continue;
    ASSERT_NE(o->racePlaceCanvas, nullptr);
    ASSERT_NE(o->racePlaceLabel, nullptr);
    const float d = glm::length(o->racePlaceCanvas->transform().position() - eye);
    if (d < Opponent::MIN_CANVAS_DISTANCE - 1.0f) {
      ++near;
      EXPECT_TRUE(o->racePlaceCanvas->activeSelf());
      EXPECT_FLOAT_EQ(o->racePlaceCanvasGroup->alpha, 1.0f);
      EXPECT_EQ(o->racePlaceLabel->text, The::raceLogic->placeStrings[static_cast<size_t>(o->racePosition - 1)]);
      EXPECT_EQ(o->nameLabel->text, o->pawnName);
      if (!nearest) nearest = o;
    } else if (d > Opponent::MAX_CANVAS_DISTANCE + 1.0f) {
      EXPECT_FALSE(o->racePlaceCanvas->activeSelf());
    } else if (o->racePlaceCanvas->activeSelf()) {
      EXPECT_GT(o->racePlaceCanvasGroup->alpha, 0.0f);
      EXPECT_LT(o->racePlaceCanvasGroup->alpha, 1.0f);
    }
  }
  ASSERT_GT(near, 0) << "no opponent near the camera";
  // The label turns with the game camera (the last frame's turn; the camera has not moved since).
  const Quat facing = nearest->racePlaceCanvas->transform().rotation();
  EXPECT_NEAR(std::abs(glm::dot(facing, The::camera->transform().rotation())), 1.0f, 1e-4f);

  // Drawn by the UI over where the camera sees the opponent: the place text centred above it.
  UiSystem ui;
  const Vec2 screen(540.0f, 960.0f);
  The::camera->camera->aspect = screen.x / screen.y;
  ui.Frame(engine_->scene(), screen, Input::State());
  const Canvas& label = *nearest->racePlaceCanvas->GetComponent<Canvas>();
  ASSERT_TRUE(label.visible());
  const Camera& camera = *The::camera->camera;
  const Vec3 seen = camera.WorldToViewportPoint(camera.CurvedWorldPoint(nearest->racePlaceCanvas->transform().position()));
  const UiRect place = nearest->racePlaceLabel->gameObject().GetComponent<RectTransform>()->rect();
  EXPECT_NEAR(place.x + 0.5f * place.width, seen.x * label.size().x, 0.5f);
  EXPECT_GT(place.y, seen.y * label.size().y);
  EXPECT_GT(ui.drawList().quadCount(), nearest->racePlaceLabel->text.size());

  // Far from the camera (but near enough to the player to be drawn) the label goes.
  Opponent& away = *nearest;
  away.SetPositionOnTrack(Vec3(0.0f, 0.0f, ThePlayer().position.z + 120.0f));
  RunFrames(2);
  ASSERT_FALSE(away.cheapMode);
  EXPECT_FALSE(away.labelShown);
  EXPECT_FALSE(away.racePlaceCanvas->activeSelf());
}

}  // namespace
}  // namespace velora::test
