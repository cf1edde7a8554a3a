// Piece templates, content placement, lanes, mirroring, the content model and the registry's
// content set choice.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/triangle_mesh_data.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_search.hpp"
#include "engine/storage/content_node.hpp"
#include "game/items/prop.hpp"
#include "game/track/center_line.hpp"
#include "game/track/parts_mesh.hpp"
#include "game/track/obstacle_animator.hpp"
#include "game/track/path_node.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/track.hpp"
#include "game/world/track_content.hpp"
#include "game/track/track_piece.hpp"
#include "game/track/track_piece_library.hpp"
#include "game/track/track_piece_skin.hpp"
#include "support/track_fixture.hpp"

using namespace velora;

namespace {
using Shape = TrackPiece::TrackShapeType;
using ContentType = TrackPieceContent::TrackPieceContentType;
using Segment = TrackPieceContent::TrackPieceSegmentType;

// Each pass appends two pieces to one growing track, the shape under test and then a plain wide
// pipe, so the joint checked is the one CreateNextTrackPiece makes. Both the plain and the
// mirrored form of each shape go through it, at whatever heading the pieces before them left.
TEST(TrackPieces, EveryShapeHasATemplateAndPiecesJoinWithoutGapsOrKinks) {
  TrackFixture f;
  f.GeneratedLevel(30);
  TrackLevel level = f.Build();
  Track& track = *level.track;
  for (int s = 0; s < TrackPieceTypes::SHAPE_COUNT; ++s) {
    const Shape shape = static_cast<Shape>(s);
    SCOPED_TRACE(TrackPieceTypes::ShapeName(shape));
    const TrackPiece* original = level.resources->GetTrackPiece(shape);
    // The assertion ends the test before a missing template could be handed on to
    // CreateNextTrackPiece.
    ASSERT_NE(original, nullptr);
    for (bool flip : {false, true}) {
      TrackPiece* a = track.CreateNextTrackPiece(original, nullptr, false, flip);
      TrackPiece* b = track.CreateNextTrackPiece(level.resources->GetTrackPiece(Shape::WidePipe), nullptr, false, false);
      ASSERT_NE(a, b);
      const Vec3 end = a->endPoint->position();
      EXPECT_NEAR(glm::length(b->pathNodes.front()->WorldPosition() - end), 0.0f, 1e-3f);
      // The next piece leaves in the direction the previous one ended in.
      const Vec3 outOfA = FrameRotation(*a->endPoint) * Vec3(0, 0, 1);
      const Vec3 intoB = b->pathNodes.front()->WorldRotation() * Vec3(0, 0, 1);
      // A dot product of unit vectors is the cosine of the angle between them, so 0.9999 leaves
      // less than one degree of kink.
      EXPECT_GT(glm::dot(outOfA, intoB), 0.9999f);
      // The last node of a piece leads on smoothly to the end point.
      const Vec3 lastStep = glm::normalize(end - a->pathNodes.back()->WorldPosition());
      // The step from the last node to the end is a chord, which on a curve points a little off
      // the final heading. The limit is therefore looser than at the joint: 0.98 allows about 11
      // degrees.
      EXPECT_GT(glm::dot(lastStep, outOfA), 0.98f);
    }
  }
}

// Measures the end wall by its vertices in the frame of the end point, so the same numbers hold
// for the level and the downhill finish.
TEST(TrackPieces, FinishPiecesEndInAWallAcrossTheLowerHalfOfThePipe) {
  TrackFixture f;
  f.GeneratedLevel(30);
  TrackLevel level = f.Build();
  for (const Shape shape : {Shape::Finish, Shape::DownhillFinish}) {
    SCOPED_TRACE(TrackPieceTypes::ShapeName(shape));
    TrackPiece* piece = level.track->CreateNextTrackPiece(level.resources->GetTrackPiece(shape), nullptr, false, false);
    ASSERT_NE(piece->trackPieceSkin, nullptr);
    const Transform* cap = FindInTree(piece->trackPieceSkin->transform(), "EndCap");
    ASSERT_NE(cap, nullptr) << "the pipe stays open at the end";
    const MeshRenderer* renderer = cap->gameObject().GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->mesh);
    // In the end point's frame the wall stands at the end, from the floor to the rims and
    // across the whole lower half.
    const Transform& end = *piece->endPoint;
    // The box starts inside out, so the first vertex sets both corners whatever its sign.
    Vec3 low(1e9f), high(-1e9f);
    for (const Vec3& p : renderer->mesh->positions) {
      // A vertex goes from the cap's space to the world, then loses the end point's position and
      // rotation. After that x runs across the pipe, y up from its floor and z onward past the
      // end.
      const Vec3 local = glm::inverse(FrameRotation(end)) * (cap->TransformPoint(p) - end.position());
      low = glm::min(low, local);
      high = glm::max(high, local);
    }
    EXPECT_NEAR(low.y, 0.0f, 0.01f);
    EXPECT_NEAR(high.y, PipeSection::WALL_RADIUS, 0.01f);
    // The lower half reaches its full width at the rims, half the flat floor plus one wall radius
    // to either side. The wall may stick out beyond that but must not fall short, or a gap would
    // stay open beside it.
    EXPECT_LE(low.x, -(PipeSection::FLOOR_HALF_WIDTH + PipeSection::WALL_RADIUS));
    EXPECT_GE(high.x, PipeSection::FLOOR_HALF_WIDTH + PipeSection::WALL_RADIUS);
    EXPECT_NEAR(low.z, 0.0f, 0.01f);
    EXPECT_LT(high.z, 2.0f);
  }
  // A plain piece stays open: the next piece goes on from its end.
  TrackPiece* plain = level.track->CreateNextTrackPiece(level.resources->GetTrackPiece(Shape::WidePipe), nullptr, false, false);
  EXPECT_EQ(FindInTree(plain->trackPieceSkin->transform(), "EndCap"), nullptr);
}

// Places a turn and then its mirror image, so the second heading should undo the first. The
// starting heading is read from the piece before the first turn, since the track need not point
// along +z there.
TEST(TrackPieces, MirroredTurnsTurnTheOtherWay) {
  TrackFixture f;
  f.GeneratedLevel(30);
  TrackLevel level = f.Build();
  const TrackPiece* turn = level.resources->GetTrackPiece(Shape::Turn);
  TrackPiece* right = level.track->CreateNextTrackPiece(turn, nullptr, false, false);
  const Vec3 rightHeading = FrameRotation(*right->endPoint) * Vec3(0, 0, 1);
  const Vec3 before = FrameRotation(*right->previousTrackPiece->endPoint) * Vec3(0, 0, 1);
  TrackPiece* left = level.track->CreateNextTrackPiece(turn, nullptr, false, true);
  // The check below works by the cross product of two level headings, whose y is the sine of the
  // angle between them. From (0,0,1) to (1,0,0) it gives (0,1,0), so a value of 1 means a full
  // quarter turn to the right; a left turn would give -1.
  const Vec3 leftHeading = FrameRotation(*left->endPoint) * Vec3(0, 0, 1);
  // A right turn then a mirrored one comes back to the heading before them.
  EXPECT_NEAR(glm::dot(glm::cross(before, rightHeading), Vec3(0, 1, 0)), 1.0f, 1e-3f);  // +z to +x: a right turn
  EXPECT_GT(glm::dot(leftHeading, before), 0.9999f);
}

TEST(TrackPieces, TemplatesAreBuiltOncePerProcess) {
  // The first levels build the geometry of the shapes they place; the same levels again build none.
  auto buildLevels = [] {
    // Levels 10, 11 and 12 are built, each in a fixture that is gone before the next begins. What
    // the second round reuses must therefore outlive a fixture and its scene.
    for (int i = 0; i < 3; ++i) {
      TrackFixture f;
      f.GeneratedLevel(10 + i);
      f.Build();
    }
  };
  buildLevels();
  // The counter runs for the whole process and may already include meshes built by earlier tests,
  // so only its change across the second round says anything.
  const int built = TrackPieceLibrary::MeshesBuilt();
  ASSERT_GT(built, 0);
  buildLevels();
  EXPECT_EQ(TrackPieceLibrary::MeshesBuilt(), built);
  // Every instance shares its template's lane mesh and physics shape.
  TrackFixture f;
  f.GeneratedLevel(4);
  const Track& track = *f.Build().track;
  const TrackPieceLibrary& library = *TrackContent::Get().pieces;
  const TrackPiece* piece = track.allTrackPieces[1];
  const GameObject& lane = piece->trackPieceSkin->normalFloorLanes[2]->gameObject();
  const TrackPieceLibrary::Geometry& geometry = library.shape(piece->shape).geometry();
  // Compares the mesh pointers, not their contents: an equal copy would fail here, as it would
  // cost memory for each piece placed.
  EXPECT_EQ(lane.GetComponent<MeshRenderer>()->mesh, geometry.floorLaneMeshes[2]);
  ASSERT_NE(lane.GetComponent<MeshCollider>(), nullptr);
  EXPECT_EQ(lane.GetComponent<MeshCollider>()->sharedMesh(), geometry.floorLaneColliders[2]);
}

// Past its end a centre line continues as copies of itself, up to MAX_COPIES of them; a point
// farther out (a fuzzed content placed something at 1e30) stays at the end of the last copy
// instead of walking copies for ever.
TEST(TrackPieces, ACentreLineContinuesAsCopiesOfItselfUpToItsLimit) {
  // One segment of length 40 turning by 30, so the line has a different heading at its end than at
  // its start and a copy laid on without rotation would be noticed.
  CurveSegment turn;
  turn.length = 40.0f;
  turn.yaw = 30.0f;
  const CenterLine line({turn});
  const CenterLine::Frame end = line.End();
  // Distance 50 lies 10 into the second copy. The expected point is the line's own point at 10,
  // turned by the end frame's rotation and moved to the end frame's position.
  const CenterLine::Frame second = line.At(line.length() + 10.0f);
  const CenterLine::Frame local = line.At(10.0f);
  const Vec3 expected = end.position + end.rotation * local.position;
  EXPECT_NEAR(glm::length(second.position - expected), 0.0f, 1e-3f);

  const float last = line.length() * static_cast<float>(CenterLine::MAX_COPIES);
  // The limit is 40 times MAX_COPIES. A distance of 1e30 is finite as a float but far above that,
  // so it must give the same point as the limit itself.
  const CenterLine::Frame far = line.At(1e30f);
  const CenterLine::Frame atLimit = line.At(last);
  EXPECT_NEAR(glm::length(far.position - atLimit.position), 0.0f, 1e-2f);
  EXPECT_TRUE(std::isfinite(far.position.x) && std::isfinite(far.position.z));
}

// Numbers that would build meshes or node lists no phone could hold are refused, naming the
// field; node marks far beyond a piece's end fall on its last node.
TEST(TrackPieces, SizesBeyondWhatAPhoneCouldHoldAreRefusedAndFarNodeMarksClampToTheEnd) {
  const std::string file = "content/track/pieces.json";
  const nlohmann::json shipped = ContentNode::LoadFile("track/pieces.json");
  // Finds the first object with a curve, going through the top-level keys in the order the JSON
  // object holds them and then through each array. It returns a reference into the given document,
  // so the edits below change that document and no copy.
  const auto firstShape = [](nlohmann::json& json) -> nlohmann::json& {
    for (auto& [key, value] : json.items())
      if (value.is_array())
        for (auto& entry : value)
          if (entry.is_object() && entry.contains("curve")) return entry;
    // Throws a different type from ContentError, so a change in the file's layout cannot pass for
    // the refusal the cases wait for.
    throw std::logic_error("the shipped pieces hold no shape");
  };
  // Each case spoils one number of the shipped file and names a part of the message it should
  // bring. The values are positive and finite, so it is their size that gets them refused.
  const struct {
    std::function<void(nlohmann::json&)> edit;
    const char* message;
  } cases[] = {
      {[](nlohmann::json& j) { j["nodeSpacing"] = 0.001; }, "field 'nodeSpacing' should be at least 1"},
      {[](nlohmann::json& j) { j["ringSpacing"] = 1e-20; }, "field 'ringSpacing' should be at least 1"},
      {[&](nlohmann::json& j) { firstShape(j)["curve"][0]["length"] = 3.0e10; }, "long, more than 5000"},
  };
  for (const auto& c : cases) {
    // Starts again from the shipped data each time, so one case's bad number cannot set off the
    // error of the next.
    nlohmann::json json = shipped;
    c.edit(json);
    try {
      TrackPieceLibrary::Build(file, ContentNode(file, json));
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const ContentError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
  nlohmann::json far = shipped;
  // The mark lies far past the end of any curve the library accepts, and this time the build must
  // succeed.
  firstShape(far)["centerNodeAt"] = 3.0e10;
  const std::unique_ptr<TrackPieceLibrary> library = TrackPieceLibrary::Build(file, ContentNode(file, far));
  const TrackPieceLibrary::Shape& shape = library->shape(Shape::Start);  // the file's first shape
  ASSERT_TRUE(shape.present);
  const Transform* nodes = shape.piece.root().transform().Find("PathNodes");
  ASSERT_NE(nodes, nullptr);
  // With a single node the first and the last would be the same, and the name check below would
  // prove nothing about clamping.
  ASSERT_GT(nodes->childCount(), 1);
  EXPECT_EQ(nodes->children().back()->gameObject().name, "CenterNode");
}

// A shape's meshes and collision trees wait for its first piece: loading the library builds
// none, the skin template is filled once, and its lanes catch what flies on the plain strip.
TEST(TrackPieces, AShapesGeometryIsBuiltWhenItsFirstPieceIsPlaced) {
  const std::string file = "content/track/pieces.json";
  const nlohmann::json json = ContentNode::LoadFile("track/pieces.json");
  const int before = TrackPieceLibrary::MeshesBuilt();
  // A library of the test's own, apart from the one TrackContent holds, whose shapes other tests
  // may already have filled. The mesh counter is shared by both, hence the value taken before.
  const std::unique_ptr<TrackPieceLibrary> library = TrackPieceLibrary::Build(file, ContentNode(file, json));
  EXPECT_EQ(TrackPieceLibrary::MeshesBuilt(), before);
  const TrackPieceSkin* skin = library->SkinTemplate(Shape::Turn);
  ASSERT_NE(skin, nullptr);
  const Transform* geometryHolder = skin->transform().Find("Geometry");
  const Transform* speedHolder = skin->transform().Find("SpeedLanes");
  ASSERT_TRUE(geometryHolder && speedHolder);
  // The holders exist from loading on and only their children come later, so code that looks a
  // holder up by name finds it even before the geometry is built.
  EXPECT_EQ(geometryHolder->childCount(), 0);

  skin->PrepareTemplate();
  const int built = TrackPieceLibrary::MeshesBuilt() - before;
  EXPECT_GT(built, 0);
  // With five lanes this makes 11 children: one rim, five floor lanes and five roof lanes.
  EXPECT_EQ(geometryHolder->childCount(), 1 + 2 * TrackPieceLibrary::LANE_COUNT);  // the rim, floor and roof lanes
  EXPECT_EQ(speedHolder->childCount(), 2 * TrackPieceLibrary::LANE_COUNT);
  // The second call must find the work done. The count is compared only after geometry() has been
  // read as well, so that access may not build anything more either.
  skin->PrepareTemplate();
  const TrackPieceLibrary::Geometry& geometry = library->shape(Shape::Turn).geometry();
  EXPECT_EQ(TrackPieceLibrary::MeshesBuilt() - before, built) << "a shape's geometry is built once";
  // Another shape of the same library is still unbuilt.
  EXPECT_EQ(library->SkinTemplate(Shape::Flat)->transform().Find("Geometry")->childCount(), 0);

  const GameObject& lane = geometryHolder->Find(TrackPieceSkin::FloorLaneName(2))->gameObject();
  EXPECT_EQ(lane.GetComponent<MeshRenderer>()->mesh, geometry.floorLaneMeshes[2]);
  const std::shared_ptr<const TriangleMeshData>& collider = lane.GetComponent<MeshCollider>()->sharedMesh();
  ASSERT_NE(collider, nullptr);
  EXPECT_EQ(collider, geometry.floorLaneColliders[2]);
  // The physics strip has the drawn lane's triangles less the border bands' (each band splits a
  // quad column off both edges), and no split vertices: fewer corners than three per triangle.
  EXPECT_LT(collider->triangleCount(), geometry.floorLaneMeshes[2]->triangleCount());
  // A mesh without any shared vertices has exactly three per triangle. Staying below that shows
  // neighbouring triangles of the strip use the same corners.
  EXPECT_LT(collider->vertices().size(), 3 * collider->triangleCount());
}

// One combination of content rule, shape and requested mirroring. The name becomes both the test's
// suffix and part of the content's name, so it may hold only letters, digits and underscores and
// must differ between cases.
struct LaneCase {
  const char* name;
  bool canBeFlipped;
  Shape shape;
  bool flipGeometry;
  bool expectMirrored;
};

class ContentPlacement : public ::testing::TestWithParam<LaneCase> {};

// A content that may not be flipped takes its side from the geometry: it is mirrored on a mirrored
// turn and left plain elsewhere. Flags, lane order, visible lanes and the content's scale must all
// tell the same story.
TEST_P(ContentPlacement, MirroringFollowsTheFlipRuleAndReversesTheLanes) {
  const LaneCase c = GetParam();
  TrackFixture f;
  f.GeneratedLevel(30);
  TrackLevel level = f.Build();
  TrackPieceContent* content = TrackFixture::MakeContent(
      {{"name", std::string("Lanes") + c.name}, {"type", c.shape == Shape::Turn ? "Turn" : "Coins"},
       {"canBeFlipped", c.canBeFlipped}, {"floor", {"Hole", "Normal", "Normal", "SpeedLane", "Normal"}}});
  // Flippable contents are mirrored by chance, so one placement could come out right by luck. A
  // coin toss in place of the fixed rule would agree eight times running only once in 256.
  for (int attempt = 0; attempt < 8; ++attempt) {
    TrackPiece* piece = level.track->CreateNextTrackPiece(level.resources->GetTrackPiece(c.shape), content, false, c.flipGeometry);
    EXPECT_EQ(piece->flipped, c.expectMirrored);
    const TrackPieceSkin& skin = *piece->trackPieceSkin;
    // The floor list read from the other end: Hole, Normal, Normal, SpeedLane, Normal becomes
    // Normal, SpeedLane, Normal, Normal, Hole. The lane objects stay where they are in the skin's
    // arrays and only the types change places.
    const TrackPieceContent::LaneLayout mirrored = {Segment::Normal, Segment::SpeedLane, Segment::Normal, Segment::Normal,
                                                    Segment::Hole};
    const TrackPieceContent::LaneLayout plain = content->floorSegmentTypes;
    EXPECT_EQ(skin.floorSegmentTypes, c.expectMirrored ? mirrored : plain);
    for (int lane = 0; lane < 5; ++lane) {
      const Segment type = skin.floorSegmentTypes[static_cast<size_t>(lane)];
      // Each lane has a normal and a speed object, and at most one of them is on. For a hole both
      // comparisons are false, so both objects must be off.
      EXPECT_EQ(skin.normalFloorLanes[lane]->gameObject().activeSelf(), type == Segment::Normal);
      EXPECT_EQ(skin.speedBoostFloorLanes[lane]->gameObject().activeSelf(), type == Segment::SpeedLane);
    }
    // The props and other items under the content are mirrored by a negative x scale of its root,
    // which has to agree with the reversed lanes or they would stand over the wrong ones.
    EXPECT_EQ(piece->trackPieceContent->transform().localScale.x, c.expectMirrored ? -1.0f : 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ContentPlacement,
                         ::testing::Values(LaneCase{"FixedOnMirroredTurn", false, Shape::Turn, true, true},
                                           LaneCase{"FixedOnStraight", false, Shape::WidePipe, false, false},
                                           LaneCase{"FixedOnTurn", false, Shape::Turn, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TrackPieces, FlippableContentsAreMirroredAboutHalfTheTime) {
  TrackFixture f;
  f.GeneratedLevel(30);
  TrackLevel level = f.Build();
  // The field canBeFlipped is left out, so this also checks that a content may be flipped unless
  // it says otherwise.
  TrackPieceContent* content = TrackFixture::MakeContent({{"name", "Flippable"}, {"type", "Coins"}});
  int mirrored = 0;
  const int n = 200;
  for (int i = 0; i < n; ++i)
    mirrored += level.track->CreateNextTrackPiece(level.resources->GetTrackPiece(Shape::WidePipe), content, false, false)->flipped;
  // With a fair toss 200 pieces give 100 mirrored ones and a standard deviation of about 7. The
  // bounds of 50 and 150 lie some seven deviations out, so chance alone practically never fails
  // the test.
  EXPECT_GT(mirrored, n / 4);
  EXPECT_LT(mirrored, 3 * n / 4);
}

TEST(TrackPieces, HolesPhysicsDecorationAndSwitching) {
  TrackFixture f;
  f.GeneratedLevel(30);
  TrackLevel level = f.Build();
  Track& track = *level.track;
  TrackPieceContent* hole = TrackFixture::MakeContent(
      {{"name", "CentreHole"}, {"type", "Void"}, {"canBeFlipped", false}, {"floor", {"Normal", "Normal", "Hole", "Normal", "Normal"}},
       {"wallCollisionDetection", false}});
  TrackPiece* withHole = track.CreateNextTrackPiece(level.resources->GetTrackPiece(Shape::WidePipe), hole, false, false);
  // One hole lane is enough to rule the whole piece out for respawning, even though its four other
  // lanes are solid.
  EXPECT_FALSE(withHole->canRespawnOn);
  // The content says nothing about platforms, so true is the default for a piece with content,
  // while the wall flag follows the explicit false. The piece without content below has both off.
  EXPECT_TRUE(withHole->physics.platformCollisionDetection);
  EXPECT_FALSE(withHole->physics.wallCollisionDetection);
  TrackPiece* plain = track.CreateNextTrackPiece(level.resources->GetTrackPiece(Shape::WidePipe), nullptr, false, false);
  EXPECT_TRUE(plain->canRespawnOn);
  EXPECT_FALSE(plain->physics.platformCollisionDetection);
  EXPECT_FALSE(plain->physics.wallCollisionDetection);
  EXPECT_FALSE(plain->gameObject().activeSelf());  // created switched off

  // Side decoration: two sides of the variation's count, none on a loop.
  const int perSide = level.variation->environmentPropsPerSegment;
  EXPECT_EQ(plain->trackPieceSkin->environmentHolder->childCount(), 2 * perSide);
  TrackPiece* loop = track.CreateNextTrackPiece(level.resources->GetTrackPiece(Shape::DeathLoop), nullptr, false, false);
  EXPECT_EQ(loop->trackPieceSkin->environmentHolder->childCount(), 0);
  // A piece with content hands its decoration to the world's holder, named after the content.
  EXPECT_EQ(withHole->trackPieceSkin->environmentHolder->parent(), f.links.environmentObjectHolder);
  EXPECT_EQ(withHole->trackPieceSkin->environmentHolder->gameObject().name, "CentreHole");
  // The decoration now hangs under the world's holder and no longer follows the piece's own active
  // state through the hierarchy. SetActive has to switch it separately, and both directions are
  // checked.
  withHole->SetActive(true);
  EXPECT_TRUE(withHole->trackPieceSkin->environmentHolder->gameObject().activeSelf());
  EXPECT_TRUE(withHole->trackPieceContent->gameObject().activeSelf());
  withHole->SetActive(false);
  EXPECT_FALSE(withHole->trackPieceSkin->environmentHolder->gameObject().activeSelf());
}

TEST(TrackPieces, MoversAreMeasuredAlongTheTrackFromThePieceTheirContentStandsOn) {
  // A content over two pieces, with a mover on each of them; a piece further along shares
  // the instance and must not measure the movers again from its own start.
  TrackPieceContent* twoPieces = TrackFixture::MakeContent(
      {{"name", "MoversOverTwo"}, {"type", "Obstacles"}, {"canBeFlipped", false}, {"trackLength", 2},
       {"movers", {{{"type", "RollingWall"}, {"at", {0, 0, 40}}, {"animation", "RollingWallSweep"}},
                   {{"type", "MovingWall"}, {"at", {0, 0, 150}}, {"animation", "MovingWallSlide"}, {"trigger", "Move"}}}}});
  // Declared before the fixture, which keeps a pointer to it in debugLevel: locals are destroyed
  // in reverse order, so the level is still there while the fixture goes down.
  Level level;
  level.name = "movers";
  // The content is named on the first wide pipe only. Its track length of 2 makes it cover the
  // next pipe too, which therefore has no content of its own in this list.
  level.trackPieces = {{Shape::Start}, {Shape::WidePipe, false, twoPieces}, {Shape::WidePipe}, {Shape::Finish}};
  TrackFixture f;
  f.GeneratedLevel(30);
  f.links.gameLogic.debugLevel = &level;
  const Track& track = *f.Build().track;
  const TrackPiece* first = nullptr;
  // The search stops taking matches after the first, because the second piece shares the same
  // content instance and would match by name as well.
  for (const TrackPiece* piece : track.allTrackPieces)
    if (piece->trackPieceContent && piece->trackPieceContent->gameObject().name == "MoversOverTwo" && !first) first = piece;
  ASSERT_NE(first, nullptr);
  const std::vector<ObstacleAnimator*>& movers = first->trackPieceContent->obstacleAnimators;
  ASSERT_EQ(movers.size(), 2u);
  ASSERT_EQ(first->trackPieceContent->ownerTrackpieces.size(), 2u);
  // The same z values as in the movers' "at" fields. They count from the start of the first piece,
  // even for the second mover at 150, which stands on the second pipe.
  const float along[] = {40.0f, 150.0f};
  for (size_t i = 0; i < movers.size(); ++i) {
    SCOPED_TRACE(movers[i]->gameObject().name);
    EXPECT_EQ(movers[i]->ownerTrackPiece.get(), first);
    // If the second piece measured the movers again from its own start, the positions would come
    // out too far by the length of the first pipe, well outside this tolerance.
    EXPECT_NEAR(movers[i]->position, first->startTrackPosition + along[i], 0.5f);
  }
}

TEST(TrackContentModel, RandomByTypeIsUniformAndNeverMatchesNone) {
  TrackPieceContent* a = TrackFixture::MakeContent({{"name", "CoinsA"}, {"type", "Coins"}});
  TrackPieceContent* b = TrackFixture::MakeContent({{"name", "CoinsB"}, {"type", "Coins"}});
  TrackPieceContent* o = TrackFixture::MakeContent({{"name", "ObstacleA"}, {"type", "Obstacles"}});
  ContentSet set;
  set.Initialize(12, true, {a, o, b});
  EXPECT_EQ(set.key, "ContentSet12");
  Random::Global().Seed(7);
  EXPECT_EQ(set.GetRandomByType(ContentType::None), nullptr);
  // What a generator seeded with 7 gives first. If the failed lookup below took a number from the
  // global generator, that generator would already be at its second value.
  const uint32_t before = Random(7).NextUInt();
  EXPECT_EQ(set.GetRandomByType(ContentType::Ramps), nullptr);
  // Seeds again so that exactly one lookup lies between the seed and the draw that is compared.
  Random::Global().Seed(7);
  set.GetRandomByType(ContentType::Ramps);
  EXPECT_EQ(Random::Global().NextUInt(), before);  // no match, no draw
  std::map<const TrackPieceContent*, int> counts;
  for (int i = 0; i < 4000; ++i) counts[set.GetRandomByType(ContentType::Coins)]++;
  // Two keys mean that neither the obstacle nor a null result turned up in 4000 draws, since
  // either would have added a third.
  EXPECT_EQ(counts.size(), 2u);
  // The expected count is 2000 with a standard deviation of about 32, so 200 is more than six
  // deviations. The global generator was seeded above, which also makes the outcome the same on
  // each run.
  EXPECT_NEAR(counts[a], 2000, 200);
  EXPECT_NEAR(counts[b], 2000, 200);
  ContentSet zero, other;
  zero.Initialize(0, true, {});
  other.Initialize(0, false, {a});
  EXPECT_EQ(zero.key, "ContentSet0");
  EXPECT_EQ(zero.key, other.key);
}

struct SetChoiceCase {
  int level;
  int expectedFrom;  // -1: none
  int randomizedContentLevel;
};

TEST(TrackContentModel, ContentSetChoiceByLevelAndTheRandomizedRotation) {
  TrackFixture f;
  f.GeneratedLevel(0);
  ResourceManager& registry = f.engine->scene().CreateGameObject("Resources").AddComponent<ResourceManager>();
  registry.links = &f.links;
  // The sets stay empty of contents, as the choice rests on the start level, the rotation flag and
  // the key made from the level.
  auto makeSets = [](std::vector<int> levels, bool randomized) {
    std::vector<ContentSet> sets;
    for (int l : levels) {
      ContentSet s;
      s.Initialize(l, randomized, {});
      sets.push_back(s);
    }
    return sets;
  };
  const std::vector<ContentSet> sets = makeSets({0, 10, 5}, true);  // unsorted on purpose
  // Up to level 12 the choice is the set with the highest start not above the level: at 7 the
  // candidates are 0 and 5, so 5 wins, and at 12 it is 10. The rotation counter must stay
  // untouched.
  const SetChoiceCase cases[] = {{0, 0, 0}, {7, 5, 0}, {12, 10, 0}};
  for (const SetChoiceCase& c : cases) {
    f.links.counters.overallLevel = c.level;
    f.links.gameLogic.randomizedContentLevel = 0;
    const ContentSet* chosen = registry.GetContentSet(sets, false);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->availableFromLevel, c.expectedFrom) << c.level;
    EXPECT_EQ(f.links.gameLogic.randomizedContentLevel, 0);
  }
  // From 13 on: the rotation, a shuffled round of every candidate's key.
  f.links.counters.overallLevel = 13;
  int saves = 0;
  f.links.saveGame = [&] { ++saves; };
  // The counter becomes 1 here and 8 at level 20 further down, in both cases the level less 12.
  // The chosen key stays at the front of the list and is not taken off by the choice, and the new
  // round is saved once.
  const ContentSet* first = registry.GetContentSet(sets, false);
  EXPECT_EQ(f.links.gameLogic.randomizedContentLevel, 1);
  ASSERT_EQ(f.links.RandomizedContentSets().size(), 3u);
  EXPECT_EQ(first->key, f.links.RandomizedContentSets().front());
  EXPECT_EQ(saves, 1);
  // The finish line never rotates.
  EXPECT_EQ(registry.GetContentSet(sets, true)->availableFromLevel, 10);
  // A stale first key is pruned; an emptied list is refilled.
  f.links.RandomizedContentSets() = {"ContentSet99"};
  // No candidate has the key ContentSet99, so pruning leaves the list empty and a fresh round of
  // the three real keys is drawn up. Without the pruning the lookup would keep meeting a key that
  // leads to no set.
  const ContentSet* refilled = registry.GetContentSet(sets, false);
  ASSERT_EQ(f.links.RandomizedContentSets().size(), 3u);
  EXPECT_EQ(refilled->key, f.links.RandomizedContentSets().front());
  // No candidate marked for the rotation: the highest set.
  f.links.counters.overallLevel = 20;
  // The result points into the temporary vector, which lives only to the end of this statement, so
  // the level has to be read right here and the pointer must not be kept.
  EXPECT_EQ(registry.GetContentSet(makeSets({0, 5, 10}, false), false)->availableFromLevel, 10);
  EXPECT_EQ(f.links.gameLogic.randomizedContentLevel, 8);
  // A list whose lowest set starts above the level: none.
  f.links.counters.overallLevel = 1;
  EXPECT_EQ(registry.GetContentSet(makeSets({2, 4}, true), false), nullptr);
}

TEST(TrackContentModel, ALevelWithoutAContentSetGetsPiecesWithoutContent) {
  TrackFixture f;
  f.GeneratedLevel(1);
  ContentSet late;
  late.Initialize(5, true, {TrackFixture::MakeContent({{"name", "LateCoins"}, {"type", "Coins"}})});
  // Replaces the start-up sets before the build. The only set starts at level 5 and the level is
  // 1, so the choice finds nothing and the track has to cope with a null set.
  f.startUp.contentSets = {late};
  const Track& track = *f.Build().track;
  EXPECT_EQ(track.contentSet, nullptr);
  // Leaves out the first and the last piece, the start and the finish. Writing i + 1 < size avoids
  // size - 1, which would wrap round to a huge number for an empty list.
  for (size_t i = 1; i + 1 < track.allTrackPieces.size(); ++i) EXPECT_EQ(track.allTrackPieces[i]->trackPieceContent.get(), nullptr);
}

TEST(TrackContentModel, TheLoaderNamesTheFileAndTheFieldOfBadData) {
  const ContentBuilder builder = TrackContent::Get().contentBuilder();
  // Each document is spoiled in one place, and the expected text gives the node's name, then the
  // path with its index, such as props[0].at. Triggers belong to one animation: Move fits
  // MovingWallSlide but not RollingWallSweep, and Offset is refused the other way round. The count
  // of 2000000000 still fits a 32-bit int, so it is the range check that must stop it.
  const struct {
    nlohmann::json json;
    const char* message;
  } cases[] = {
      {{{"name", "X"}, {"type", "Cones"}}, "test: field 'type' names no content type: Cones"},
      {{{"name", "X"}, {"type", "Coins"}, {"floor", {"Normal", "Normal"}}}, "test: field 'floor' should list five lanes"},
      {{{"name", "X"}, {"type", "Coins"}, {"props", {{{"at", {1, 2}}}}}}, "test: field 'props[0].at' should be an array of three numbers"},
      {{{"name", "X"}, {"type", "Coins"}, {"spawners", {{{"kind", "Gem"}, {"at", {0, 0, 0}}}}}}, "test: field 'spawners[0].kind'"},
      {{{"type", "Coins"}}, "test: field 'name' is missing"},
      {{{"name", "X"}, {"type", "Coins"}, {"coinLines", {{{"from", {0, 2, 10}}, {"count", 2000000000}}}}},
       "test: field 'coinLines[0].count' should be from 1 to 200"},
      {{{"name", "X"}, {"type", "Obstacles"}, {"movers", {{{"at", {0, 0, 40}}}}}}, "test: field 'movers[0].animation' is missing"},
      {{{"name", "X"}, {"type", "Obstacles"}, {"movers", {{{"at", {0, 0, 40}}, {"animation", "Roll"}}}}},
       "test: field 'movers[0].animation' names no animation of the animation files: Roll"},
      {{{"name", "X"}, {"type", "Obstacles"}, {"movers", {{{"at", {0, 0, 40}}, {"animation", "RollingWallSweep"}, {"trigger", "Move"}}}}},
       "test: field 'movers[0].trigger' names no trigger of the animation RollingWallSweep: Move"},
      {{{"name", "X"}, {"type", "Obstacles"}, {"movers", {{{"at", {0, 0, 40}}, {"animation", "MovingWallSlide"}, {"trigger", "Offset"}}}}},
       "test: field 'movers[0].trigger' names no trigger of the animation MovingWallSlide: Offset"},
  };
  for (const auto& c : cases) {
    try {
      builder.Build(ContentNode("test", c.json));
      ADD_FAILURE() << "accepted " << c.json.dump();
    } catch (const ContentError& error) {
      // Looks for the message as a part of the whole text, so some cases can leave out its ending.
      // An exception of another type is not caught and fails the test.
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST(TrackContentModel, SceneryPartsBuildOneColouredMeshOrNameTheirFault) {
  const nlohmann::json hill = {{"name", "Hill"},
                               {"parts",
                                {{{"mesh", "Cone"}, {"at", {0, 0, 0}}, {"size", {100, 50, 80}}, {"color", {0.2, 0.6, 0.3}}},
                                 {{"mesh", "Box"}, {"at", {40, 0, 0}}, {"yaw", 30}, {"size", {10, 10, 10}}, {"color", {0.5, 0.5, 0.5}}}}}};
  const MeshPtr mesh = BuildPartsMesh(ContentNode("test", hill));
  ASSERT_NE(mesh, nullptr);
  // A box alone has 12 triangles, so more than that shows the cone went into the same mesh.
  EXPECT_GT(mesh->triangleCount(), 12u);
  EXPECT_NEAR(mesh->bounds.max.y, 50.0f, 1.0f);
  EXPECT_GT(mesh->bounds.max.x, 40.0f);
  ASSERT_EQ(mesh->colors.size(), mesh->positions.size());
  // Parts are appended in the order of the list: the first vertex has the cone's green of 0.6 and
  // the last one the box's red of 0.5.
  EXPECT_FLOAT_EQ(mesh->colors.front().y, 0.6f);
  EXPECT_FLOAT_EQ(mesh->colors.back().x, 0.5f);

  // The empty list is written as json::array() because plain braces would make a null, which is a
  // different fault from a list without parts.
  const struct {
    nlohmann::json json;
    const char* message;
  } cases[] = {
      {{{"name", "X"}, {"parts", {{{"mesh", "Teapot"}, {"color", {1, 1, 1}}}}}}, "test: field 'parts[0].mesh' names no mesh: Teapot"},
      {{{"name", "X"}, {"parts", nlohmann::json::array()}}, "test: field 'parts' should hold at least one part"},
      {{{"name", "X"}, {"parts", {{{"mesh", "Box"}}}}}, "test: field 'parts[0].color'"},
  };
  for (const auto& c : cases) {
    try {
      BuildPartsMesh(ContentNode("test", c.json));
      ADD_FAILURE() << "accepted " << c.json.dump();
    } catch (const ContentError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST(TrackContentModel, TheAuthoredLibraryCoversEveryContentTypeAndTheRotation) {
  const TrackContent& content = TrackContent::Get();
  std::map<ContentType, int> byType;
  // Counts contents by type. A type without any content gets a zero when it is looked up below,
  // and so fails its minimum instead of being passed over.
  for (const TrackPieceContent* c : content.allContent.contents) byType[c->type]++;
  for (int t = 0; t < TrackPieceContentTypes::CONTENT_TYPE_COUNT; ++t) {
    const ContentType type = static_cast<ContentType>(t);
    // Relies on the order of the enum: types up to and including BigJump need at least three
    // contents, those after it two. A type inserted before BigJump falls under the stricter
    // minimum.
    const bool wide = t <= static_cast<int>(ContentType::BigJump);
    EXPECT_GE(byType[type], wide ? 3 : 2) << TrackPieceContentTypes::ContentTypeName(type);
  }
  std::vector<int> from;
  for (const ContentSet& s : content.trackPieceContentSets) from.push_back(s.availableFromLevel);
  // The exact start levels in their stored order. Level 0 has to be there, because a list whose
  // lowest set starts above the player's level yields no set.
  EXPECT_EQ(from, (std::vector<int>{0, 3, 6, 10, 15}));
  EXPECT_GE(content.tutorialLevels.size(), 4u);
  ASSERT_GE(content.environments.size(), 3u);
  for (const auto& e : content.environments) EXPECT_GE(e->environmentVariations.size(), 3u) << e->name;
  // An assertion and not an expectation, because front() of an empty vector below is undefined.
  ASSERT_FALSE(content.finishLineContentSets.empty());
  for (const TrackPieceContent* c : content.finishLineContentSets.front().contents) {
    EXPECT_EQ(c->type, ContentType::Obstacles);
    EXPECT_NE(FindInTree(c->transform(), "KeySpawners"), nullptr);
  }
}

}  // namespace
