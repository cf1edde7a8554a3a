// The physics the track gives what flies and what the pawns cast against: pipe lanes on the
// track layer (floor, walls and ceiling, none where a lane is a hole, mirrored pieces too),
// the colliders and layers of props, ramps, speed pads and liquids, the shared lane shapes and
// the ground layers the pawns cast against.
#include <gtest/gtest.h>

#include "engine/core/time.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "game/items/prop.hpp"
#include "game/track/center_line.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/surface.hpp"
#include "game/track/track.hpp"
#include "game/world/track_content.hpp"
#include "game/track/track_layers.hpp"
#include "game/track/track_piece.hpp"
#include "game/track/track_piece_skin.hpp"
#include "support/track_fixture.hpp"

using namespace velora;

namespace {
using Shape = TrackPiece::TrackShapeType;

constexpr uint32_t TRACK_MASK = TrackLayers::Bit(TrackLayers::TRACK);
// A chord of the polygonal wall lies at most this far inside the round section.
constexpr float WALL_TOLERANCE = 0.4f;

class TrackColliders : public ::testing::Test {
 protected:
  void SetUp() override {
    f.GeneratedLevel(30);
    level = f.Build();
    ASSERT_NE(level.track, nullptr);
  }

  // A new wide pipe at the end of the track, switched on (built switched off, like the rest).
  TrackPiece& AddPiece(const TrackPieceContent* content, bool roof, bool mirrored) {
    TrackPiece* piece =
        level.track->CreateNextTrackPiece(level.resources->GetTrackPiece(Shape::WidePipe), content, roof, mirrored);
    piece->SetActive(true);
    f.physics.Step(Time::fixedDeltaTime());
    return *piece;
  }

  // Casts from `from` to `to`, both in the piece's path space (x across, y up, z along), on
  // the layers of `mask`.
  static bool Cast(const TrackPiece& piece, const Vec3& from, const Vec3& to, uint32_t mask, RaycastHit& hit,
                   Physics::TriggerQuery triggers = Physics::TriggerQuery::Ignore) {
    const Vec3 origin = piece.transform().TransformPoint(from);
    const Vec3 end = piece.transform().TransformPoint(to);
    return Physics::Raycast(origin, end - origin, hit, glm::distance(origin, end), mask, triggers);
  }

  TrackFixture f;
  TrackLevel level;
};

struct PipeRay {
  const char* name;
  Vec3 from, to;  // path space of the piece
  bool roof;
  bool hits;
  Vec3 expected;  // the hit point, path space
  float tolerance;
};

TEST_F(TrackColliders, RaysHitThePipeFloorWallsAndCeilingOnTheTrackLayer) {
  const float wallX = PipeSection::FLOOR_HALF_WIDTH + std::sqrt(256.0f - 36.0f);  // where the wall is 10 high
  const PipeRay rays[] = {
      {"down onto the middle of the floor", {0, 10, 30}, {0, -10, 30}, false, true, {0, 0, 30}, 0.01f},
      {"down onto the floor's edge lane", {-5, 10, 60}, {-5, -10, 60}, false, true, {-5, 0, 60}, 0.01f},
      {"down onto the lower wall", {12, 20, 45}, {12, -10, 45}, false, true, {12, PipeSection::FloorHeightAt(12), 45}, WALL_TOLERANCE},
      {"across into the right wall", {0, 10, 50}, {40, 10, 50}, false, true, {wallX, 10, 50}, WALL_TOLERANCE},
      {"across into the left wall", {0, 10, 50}, {-40, 10, 50}, false, true, {-wallX, 10, 50}, WALL_TOLERANCE},
      {"up through an open top", {0, 10, 30}, {0, 60, 30}, false, false, {}, 0},
      {"up into the ceiling of a roofed piece", {0, 10, 30}, {0, 60, 30}, true, true, {0, PipeSection::CEILING_HEIGHT, 30}, 0.01f},
  };
  for (const PipeRay& ray : rays) {
    SCOPED_TRACE(ray.name);
    TrackPiece& piece = AddPiece(nullptr, ray.roof, false);
    RaycastHit hit;
    ASSERT_EQ(Cast(piece, ray.from, ray.to, TRACK_MASK, hit), ray.hits);
    if (!ray.hits) continue;
    EXPECT_LT(glm::distance(piece.transform().InverseTransformPoint(hit.point), ray.expected), ray.tolerance);
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->gameObject().layer, TrackLayers::TRACK);
    EXPECT_EQ(hit.collider->gameObject().GetComponentInParent<TrackPieceSkin>(), piece.trackPieceSkin.get());
    // Only the track layer holds the pipe.
    EXPECT_FALSE(Cast(piece, ray.from, ray.to, ~TRACK_MASK, hit));
    piece.SetActive(false);
  }
}

TEST_F(TrackColliders, AHoleLaneLetsRaysThroughWhileTheLanesBesideItHold) {
  const TrackPieceContent* hole = TrackFixture::MakeContent({{"name", "ColliderCentreHole"},
                                                             {"type", "Void"},
                                                             {"canBeFlipped", false},
                                                             {"floor", {"Normal", "Normal", "Hole", "Normal", "Normal"}}});
  TrackPiece& piece = AddPiece(hole, false, false);
  RaycastHit hit;
  EXPECT_FALSE(Cast(piece, {0, 10, 40}, {0, -40, 40}, TRACK_MASK, hit));
  EXPECT_FALSE(Cast(piece, {-6, 10, 70}, {-6, -40, 70}, TRACK_MASK, hit));
  ASSERT_TRUE(Cast(piece, {10, 20, 40}, {10, -40, 40}, TRACK_MASK, hit));
  EXPECT_NEAR(piece.transform().InverseTransformPoint(hit.point).y, PipeSection::FloorHeightAt(10), WALL_TOLERANCE);
  // Switched off with its piece, the floor beside the hole is gone too.
  piece.SetActive(false);
  f.physics.Step(Time::fixedDeltaTime());
  EXPECT_FALSE(Cast(piece, {10, 20, 40}, {10, -40, 40}, TRACK_MASK, hit));
}

TEST_F(TrackColliders, AMirroredPieceIsSolidFromInsideLikeAPlainOne) {
  TrackPiece& piece = AddPiece(nullptr, true, true);
  ASSERT_LT(piece.transform().localScale.x, 0.0f);
  RaycastHit hit;
  ASSERT_TRUE(Cast(piece, {3, 10, 30}, {3, -10, 30}, TRACK_MASK, hit));
  EXPECT_LT(glm::distance(piece.transform().InverseTransformPoint(hit.point), Vec3(3, 0, 30)), 0.01f);
  EXPECT_GT(hit.normal.y, 0.99f);  // facing the ray, up out of the floor
  ASSERT_TRUE(Cast(piece, {0, 10, 50}, {40, 10, 50}, TRACK_MASK, hit));
  EXPECT_NEAR(std::fabs(piece.transform().InverseTransformPoint(hit.point).x),
              PipeSection::FLOOR_HALF_WIDTH + std::sqrt(256.0f - 36.0f), WALL_TOLERANCE);
  ASSERT_TRUE(Cast(piece, {0, 10, 30}, {0, 60, 30}, TRACK_MASK, hit));
  EXPECT_NEAR(piece.transform().InverseTransformPoint(hit.point).y, PipeSection::CEILING_HEIGHT, 0.01f);
}

const std::shared_ptr<const TriangleMeshData>& FloorShape(const TrackPiece& piece, int lane) {
  return piece.trackPieceSkin->normalFloorLanes[static_cast<size_t>(lane)]->gameObject().GetComponent<MeshCollider>()->sharedMesh();
}

TEST_F(TrackColliders, LaneShapesAreBuiltOncePerTemplateAndSharedByEveryLevel) {
  const TrackPiece& a = AddPiece(nullptr, false, false);
  const TrackPiece& b = AddPiece(nullptr, false, true);
  for (int lane = 0; lane < 5; ++lane) {
    ASSERT_NE(FloorShape(a, lane), nullptr) << lane;
    EXPECT_EQ(FloorShape(a, lane), FloorShape(b, lane)) << lane;
    if (lane > 0) {
      EXPECT_NE(FloorShape(a, lane), FloorShape(a, lane - 1)) << lane;
    }
  }
  // Another level, in another scene, places the same template with the same shape.
  TrackFixture other;
  other.GeneratedLevel(31);
  TrackLevel otherLevel = other.Build();
  const TrackPiece* c =
      otherLevel.track->CreateNextTrackPiece(otherLevel.resources->GetTrackPiece(Shape::WidePipe), nullptr, false, false);
  EXPECT_EQ(FloorShape(*c, 2), FloorShape(a, 2));
}

struct ItemCase {
  const char* name;
  float z;  // along the piece; each item stands on the middle of the floor
  int layer;
  bool trigger;
  bool floor;      // a surface the pawns ride on
  bool dynamic;    // on a body that flies when hit
  bool kinematic = false;  // on a body that an animation moves
};

TEST_F(TrackColliders, PropsObstaclesRampsPadsAndLiquidsStandOnTheirLayers) {
  const TrackPieceContent* content = TrackFixture::MakeContent(
      {{"name", "ColliderItems"},
       {"type", "Obstacles"},
       {"canBeFlipped", false},
       {"props",
        {{{"type", "RoadBlocker"}, {"at", {0, 0, 10}}, {"pawnBlocker", true}},
         {{"type", "Box"}, {"at", {0, 0, 25}}},
         {{"type", "BlockCenter"}, {"at", {0, 0, 40}}, {"platform", true}},
         {{"type", "Pole"}, {"at", {0, 0, 55}}, {"breakable", false}}}},
       {"ramps", {{{"at", {0, 0, 70}}}}},
       {"speedPads", {{{"at", {0, 0, 95}}}}},
       {"liquids", {{{"at", {0, 0, 108}}, {"size", {10, 1, 6}}}}},
       {"movers", {{{"type", "MovingWall"}, {"at", {0, 0, 116}}, {"animation", "MovingWallSlide"}}}}});
  const ItemCase cases[] = {
      {"pawn blocker", 10, TrackLayers::PROP, false, false, false},
      {"loose box", 25, TrackLayers::LOOSE_OBJECT, false, false, true},
      {"platform", 40, TrackLayers::GROUND, false, true, false},
      {"unbreakable pole", 55, TrackLayers::PROP, false, false, false},
      {"jump ramp", 77, TrackLayers::GROUND, false, true, false},
      {"speed pad", 95, TrackLayers::GROUND, false, true, false},
      {"liquid", 108, TrackLayers::LIQUID, true, false, false},
      {"moving obstacle", 116, TrackLayers::PROP, false, false, false, true},
  };
  TrackPiece& piece = AddPiece(content, false, false);
  const uint32_t everythingButThePipe = ~TRACK_MASK;
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    ASSERT_TRUE(Cast(piece, {0, 20, c.z}, {0, -1, c.z}, everythingButThePipe, hit, Physics::TriggerQuery::Collide));
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->gameObject().layer, c.layer);
    EXPECT_EQ(hit.collider->isTrigger(), c.trigger);
    EXPECT_GT(piece.transform().InverseTransformPoint(hit.point).y, 0.1f);  // on top of it, above the floor
    EXPECT_EQ(hit.rigidbody != nullptr, c.dynamic || c.kinematic);
    if (hit.rigidbody) {
      EXPECT_EQ(hit.rigidbody->isKinematic(), c.kinematic);
    }
    const Surface* surface = hit.collider->gameObject().GetComponentInParent<Surface>();
    EXPECT_EQ(surface != nullptr && surface->useAsFloor, c.floor);
    // Rays that skip triggers go through a liquid to the floor below it.
    if (c.trigger) {
      EXPECT_FALSE(Cast(piece, {0, 20, c.z}, {0, -1, c.z}, everythingButThePipe, hit, Physics::TriggerQuery::Ignore));
    }
  }
}

TEST(TrackGroundLayers, PawnsCastAgainstPlatformsPropsAndLooseObjectsOnly) {
  const uint32_t ground = TrackContent::Get().groundLayers;
  EXPECT_EQ(ground, TrackLayers::Bit(TrackLayers::GROUND) | TrackLayers::Bit(TrackLayers::PROP) |
                        TrackLayers::Bit(TrackLayers::LOOSE_OBJECT));
  // Never the pipe (the living pawns' own) or the trigger volumes.
  EXPECT_EQ(ground & (TrackLayers::Bit(TrackLayers::TRACK) | TrackLayers::Bit(TrackLayers::PICKUP) |
                      TrackLayers::Bit(TrackLayers::LIQUID)),
            0u);
}

}  // namespace
