/*
 * Reads the track shapes from a content node and makes, for each, a centre line, a piece template
 * with its path nodes and a skin template. Build checks the numbers and lays out the templates,
 * but leaves the skins without meshes. A shape's LazyGeometry sweeps the pipe's cross-section
 * along the centre line on the first request, which comes from Shape::geometry() or from the skin
 * template's preparation, and hangs the meshes and colliders into the skin template. The three
 * materials are made once and shared by the shapes.
 */
#include "game/track/track_piece_library.hpp"

#include "game/track/content_parts.hpp"

#include <cmath>

#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/triangle_mesh_data.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/core/assert.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/storage/content_node.hpp"
#include "game/track/collision_mesh.hpp"
#include "game/track/finish_track_piece.hpp"
#include "game/track/path_node.hpp"
#include "game/track/start_track_piece.hpp"
#include "game/track/track_layers.hpp"
#include "game/track/track_piece_skin.hpp"

namespace velora {

namespace {
// Counts over all libraries: each lane mesh, swept lane collider, rim and end cap adds one. A
// collider derived from a drawn mesh adds nothing here.
int meshesBuilt = 0;

// Each side's arc is cut into four equal parts: the lower two carry floor lanes, the upper two
// roof lanes.
constexpr float QUARTER_ARC = PipeSection::HALF_ARC * 0.25f;
constexpr float FLOOR = PipeSection::FLOOR_HALF_WIDTH;

// `from` must be the smaller value, since LaneColumns takes the width as to - from. On the left
// side the distances are negative and fall further as the wall climbs.
struct LaneSpan {
  float from, to;  // cross-section distance
  int steps;
  bool ceiling;    // the flat ceiling strip (x from..to at height 32)
};

// Floor lanes from left (-x) to right; roof lanes likewise, the ceiling in the middle.
LaneSpan FloorSpan(int lane) {
  // Neighbouring spans share their border value, so the floor closes without gaps: lane 0 ends at
  // -(FLOOR + QUARTER_ARC), where lane 1 begins. The whole floor runs from -(FLOOR + 2 *
  // QUARTER_ARC) to the same distance on the right.
  switch (lane) {
    case 0: return {-(FLOOR + 2 * QUARTER_ARC), -(FLOOR + QUARTER_ARC), 4, false};
    case 1: return {-(FLOOR + QUARTER_ARC), -FLOOR, 4, false};
    case 2: return {-FLOOR, FLOOR, 2, false};
    case 3: return {FLOOR, FLOOR + QUARTER_ARC, 4, false};
    default: return {FLOOR + QUARTER_ARC, FLOOR + 2 * QUARTER_ARC, 4, false};
  }
}
LaneSpan RoofSpan(int lane) {
  // Lanes 0 and 4 start where the outer floor lanes end; lanes 1 and 3 go on up to the end of the
  // arc. On the left, `from` is therefore the upper border of the strip.
  switch (lane) {
    case 0: return {-(FLOOR + 3 * QUARTER_ARC), -(FLOOR + 2 * QUARTER_ARC), 4, false};
    case 1: return {-(FLOOR + 4 * QUARTER_ARC), -(FLOOR + 3 * QUARTER_ARC), 4, false};
    case 2: return {-FLOOR, FLOOR, 2, true};
    case 3: return {FLOOR + 3 * QUARTER_ARC, FLOOR + 4 * QUARTER_ARC, 4, false};
    default: return {FLOOR + 2 * QUARTER_ARC, FLOOR + 3 * QUARTER_ARC, 4, false};
  }
}

// A face wound so that its normal agrees with `facing`.
void Face(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c, const Vec3& facing) {
  // Only the sign of the dot product counts, so neither vector has to be normalised. Callers may
  // pass corners in either order as long as `facing` points to the proper side.
  const Vec3 n = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
  if (glm::dot(n, facing) < 0.0f) std::swap(b, c);
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

std::vector<float> Rings(const CenterLine& line, float spacing) {
  // The count is rounded up, so rings lie at most `spacing` apart and include both ends: length 10
  // with spacing 4 gives 4 rings at 0, 3.33, 6.67 and 10. The minimum of two keeps the division by
  // count - 1 valid and leaves at least one row of quads.
  const int count = std::max(2, static_cast<int>(std::ceil(line.length() / spacing)) + 1);
  std::vector<float> s(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) s[static_cast<size_t>(i)] = line.length() * static_cast<float>(i) / (count - 1);
  return s;
}

// How a lane strip is coloured: `shade` darkens the whole strip, `edgeShade` a band of
// `edgeWidth` along each side, so that neighbouring lanes read apart under any one track
// material and their borders read as lines. A zero width gives the plain strip.
struct LaneLook {
  float shade = 1.0f;
  float edgeWidth = 0.0f;
  float edgeShade = 1.0f;
};

// Cross-section distances of a strip's columns: a band at each side, the rest in even steps.
std::vector<float> LaneColumns(const LaneSpan& span, float edgeWidth) {
  std::vector<float> columns;
  // Capped at a quarter of the strip, so the two bands take at most half and the columns stay in
  // rising order. A strip from 0 to 8 with edgeWidth 3 gets bands of 2; with 4 steps its columns
  // are 0, 2, 3, 4, 5, 6, 8.
  const float band = std::min(edgeWidth, 0.25f * (span.to - span.from));
  if (band > 0.0f) columns.push_back(span.from);
  const float from = span.from + band, to = span.to - band;
  for (int j = 0; j <= span.steps; ++j) columns.push_back(from + (to - from) * static_cast<float>(j) / span.steps);
  if (band > 0.0f) columns.push_back(span.to);
  return columns;
}

// A lane strip of the pipe with its thickness: the inner face toward the pipe's middle, the
// outer face and the two side edges. Each quad of the inner face has its own corners, so the
// edge bands keep a hard border after flat shading.
// For a physics shape (`forCollision`) the corners stay shared and uncoloured: the triangles are
// the same, in the same order, without the drawn mesh's split vertices.
std::shared_ptr<Mesh> BuildLaneMesh(const CenterLine& line, const LaneSpan& span, float ringSpacing, float thickness,
                                    const LaneLook& look, const std::string& name, bool forCollision) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = name;
  const std::vector<float> rings = Rings(line, ringSpacing);
  const std::vector<float> columns = LaneColumns(span, look.edgeWidth);
  // LaneColumns returns steps + 1 columns for a plain strip and two more with bands, so the count
  // alone tells which it is.
  const bool banded = columns.size() > static_cast<size_t>(span.steps + 1);
  const int across = static_cast<int>(columns.size());
  auto sectionPoint = [&](int j, Vec2& point, Vec2& inward) {
    const float c = columns[static_cast<size_t>(j)];
    // For the ceiling c is a plain x and the inward direction is straight down; elsewhere c is a
    // distance along the cross-section.
    if (span.ceiling) {
      point = PipeSection::CeilingPoint(c);
      inward = Vec2(0.0f, -1.0f);
    } else {
      point = PipeSection::Point(c);
      inward = PipeSection::InwardNormal(c);
    }
  };
  // Corners per ring and column: the inner surface and the outer one, `thickness` behind it.
  std::vector<Vec3> inner, outer;
  for (const float s : rings) {
    const CenterLine::Frame frame = line.At(s);
    for (int j = 0; j < across; ++j) {
      Vec2 p, n;
      sectionPoint(j, p, n);
      inner.push_back(frame.position + frame.rotation * Vec3(p.x, p.y, 0.0f));
      // The thickness goes against the inward normal, away from the pipe's middle, so the inner
      // face stays exactly on the pipe's surface.
      outer.push_back(inner.back() - frame.rotation * Vec3(n.x, n.y, 0.0f) * thickness);
    }
  }
  // Relies on the corners having been pushed ring by ring, column by column: with 7 columns, ring
  // 2 and column 3 give index 17.
  auto at = [&](size_t ring, int j) { return ring * static_cast<size_t>(across) + static_cast<size_t>(j); };
  // Two triangles over four new corners of one colour, wound to face `facing`.
  auto quad = [&](const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, float shade, const Vec3& facing) {
    // The corners go in as two pairs, with d opposite a: the triangles a b c and b d c share the
    // diagonal from b to c. Passing them in circular order instead would fold the quad.
    const uint32_t base = static_cast<uint32_t>(mesh->positions.size());
    mesh->positions.insert(mesh->positions.end(), {a, b, c, d});
    if (!forCollision) mesh->colors.insert(mesh->colors.end(), 4, Vec4(shade, shade, shade, 1.0f));
    Face(*mesh, base, base + 1, base + 2, facing);
    Face(*mesh, base + 1, base + 3, base + 2, facing);
  };
  for (size_t r = 0; r + 1 < rings.size(); ++r) {
    // The nearer ring's frame serves the whole row. That is enough because the direction only
    // picks the winding and does not become a normal.
    const CenterLine::Frame frame = line.At(rings[r]);
    for (int j = 0; j + 1 < across; ++j) {
      Vec2 p, n;
      sectionPoint(j, p, n);
      Vec2 p1, n1;
      sectionPoint(j + 1, p1, n1);
      const Vec3 inward = frame.rotation * Vec3(0.5f * (n.x + n1.x), 0.5f * (n.y + n1.y), 0.0f);
      // Quads run from 0 to across - 2, so j + 2 == across is the last one. With 7 columns the
      // bands are quads 0 and 5.
      const bool edge = banded && (j == 0 || j + 2 == across);
      quad(inner[at(r, j)], inner[at(r, j + 1)], inner[at(r + 1, j)], inner[at(r + 1, j + 1)],
           edge ? look.shade * look.edgeShade : look.shade, inward);
      quad(outer[at(r, j)], outer[at(r, j + 1)], outer[at(r + 1, j)], outer[at(r + 1, j + 1)], look.shade, -inward);
    }
    for (int side = 0; side < 2; ++side) {
      const int j = side == 0 ? 0 : across - 1;
      // Points from the neighbouring column to the border column, that is, sideways out of the
      // strip. The side walls join the inner to the outer face; the strip's first and last ring
      // get no closing faces.
      const Vec3 facing = inner[at(r, j)] - inner[at(r, side == 0 ? 1 : across - 2)];
      quad(inner[at(r, j)], outer[at(r, j)], inner[at(r + 1, j)], outer[at(r + 1, j)], look.shade, facing);
    }
  }
  ++meshesBuilt;
  // A collision shape needs only positions and indices, so it leaves before normals and flat
  // shading.
  if (forCollision) return mesh;
  mesh->normals.assign(mesh->positions.size(), Vec3(0, 1, 0));
  mesh->MakeFlatShaded();
  return mesh;
}

MeshPtr BuildLane(const CenterLine& line, const LaneSpan& span, float ringSpacing, float thickness, const LaneLook& look,
                  const std::string& name) {
  return BuildLaneMesh(line, span, ringSpacing, thickness, look, name, false);
}

std::shared_ptr<const TriangleMeshData> BuildLaneCollider(const CenterLine& line, const LaneSpan& span,
                                                          float ringSpacing, float thickness) {
  // The default look has edgeWidth 0, so the strip gets no band columns. The mesh is only a
  // carrier: its arrays are moved out below and it is dropped on return.
  const std::shared_ptr<Mesh> mesh = BuildLaneMesh(line, span, ringSpacing, thickness, LaneLook{}, std::string(), true);
  return TriangleMeshData::Create(std::move(mesh->positions), std::move(mesh->indices));
}

// The lips along the top of the lower half: a flat band outward from each wall's mid-height.
MeshPtr BuildRim(const CenterLine& line, float ringSpacing, float width, const std::string& name) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = name;
  const std::vector<float> rings = Rings(line, ringSpacing);
  // Where the wall stands at mid-height: sideways by the floor's half width plus the wall radius,
  // and up by the wall radius.
  const float edge = FLOOR + PipeSection::WALL_RADIUS;
  for (const float s : rings) {
    const CenterLine::Frame frame = line.At(s);
    // Each ring adds four corners in a fixed order, left inner, left outer, right inner, right
    // outer; the index arithmetic below depends on it.
    for (const float side : {-1.0f, 1.0f}) {
      mesh->positions.push_back(frame.position + frame.rotation * Vec3(side * edge, PipeSection::WALL_RADIUS, 0.0f));
      mesh->positions.push_back(frame.position + frame.rotation * Vec3(side * (edge + width), PipeSection::WALL_RADIUS, 0.0f));
    }
  }
  mesh->normals.assign(mesh->positions.size(), Vec3(0, 1, 0));
  for (size_t r = 0; r + 1 < rings.size(); ++r) {
    const Vec3 up = line.At(rings[r]).rotation * Vec3(0, 1, 0);
    for (uint32_t side = 0; side < 2; ++side) {
      // Ring r starts at corner 4r, its right side two later, and c and d are a and b on the next
      // ring. For r = 1 and side = 1 they are 6, 7, 10 and 11.
      const uint32_t a = static_cast<uint32_t>(r * 4 + side * 2), b = a + 1, c = a + 4, d = a + 5;
      Face(*mesh, a, b, c, up);
      Face(*mesh, b, d, c, up);
      // The same band again, facing down: the lip has no thickness, so one winding alone would
      // vanish from below under back-face culling.
      Face(*mesh, a, b, c, -up);
      Face(*mesh, b, d, c, -up);
    }
  }
  mesh->MakeFlatShaded();
  ++meshesBuilt;
  return mesh;
}

// A wall across the lower half of the pipe at the end of the line, out to the rims' outer edge,
// `thickness` deep: the track ends there instead of opening onto the void beyond.
MeshPtr BuildEndCap(const CenterLine& line, float rimWidth, float thickness, float shade, const std::string& name) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = name;
  const CenterLine::Frame end = line.End();
  const float edge = FLOOR + PipeSection::WALL_RADIUS;
  // The outline, left rim to right rim along the pipe, then back along the rims' height.
  std::vector<Vec2> outline{Vec2(-(edge + rimWidth), PipeSection::WALL_RADIUS)};
  constexpr int STEPS = 24;
  // The same reach as the floor lanes' outer borders, so the cap follows the whole floor section.
  // With 24 steps, i = 0 gives -reach, i = 12 the floor's centre and i = 24 reach.
  const float reach = FLOOR + 2.0f * QUARTER_ARC;
  for (int i = 0; i <= STEPS; ++i) outline.push_back(PipeSection::Point(-reach + 2.0f * reach * i / STEPS));
  outline.push_back(Vec2(edge + rimWidth, PipeSection::WALL_RADIUS));
  const Vec3 back = end.rotation * Vec3(0.0f, 0.0f, -1.0f);  // toward the riders
  auto point = [&](const Vec2& p, float depth) { return end.position + end.rotation * Vec3(p.x, p.y, depth); };
  // Lies inside the outline; both the fans and the outward test for the side faces need that.
  const Vec2 middle(0.0f, 0.5f * PipeSection::WALL_RADIUS);
  // Front and back faces as fans from the middle (the outline is convex), then the sides.
  for (const float depth : {0.0f, thickness}) {
    // Taken before the corners are pushed, because each face has its own set: the centre first,
    // then the outline from centre + 1 on.
    const uint32_t centre = static_cast<uint32_t>(mesh->positions.size());
    mesh->positions.push_back(point(middle, depth));
    for (const Vec2& p : outline) mesh->positions.push_back(point(p, depth));
    const Vec3 facing = depth == 0.0f ? back : -back;
    const uint32_t n = static_cast<uint32_t>(outline.size());
    // The modulo closes the loop. The outline has 27 points, so i = 26 joins the last point to the
    // first, along the top edge at rim height.
    for (uint32_t i = 0; i < n; ++i) Face(*mesh, centre, centre + 1 + i, centre + 1 + (i + 1) % n, facing);
  }
  const uint32_t n = static_cast<uint32_t>(outline.size());
  for (uint32_t i = 0; i < n; ++i) {
    const Vec2 a = outline[i], b = outline[(i + 1) % n];
    // The edge turned by a quarter, then flipped if it points toward the middle. For a bottom edge
    // from (-1, 0) to (1, 0) it is (0, -2), which already points away from a middle above it and
    // is kept.
    const Vec2 out2 = Vec2(b.y - a.y, a.x - b.x);
    const Vec3 outward = end.rotation * Vec3(glm::dot(out2, 0.5f * (a + b) - middle) >= 0.0f ? out2 : -out2, 0.0f);
    const uint32_t base = static_cast<uint32_t>(mesh->positions.size());
    mesh->positions.insert(mesh->positions.end(), {point(a, 0.0f), point(b, 0.0f), point(a, thickness), point(b, thickness)});
    Face(*mesh, base, base + 1, base + 2, outward);
    Face(*mesh, base + 1, base + 3, base + 2, outward);
  }
  mesh->colors.assign(mesh->positions.size(), Vec4(shade, shade, shade, 1.0f));
  mesh->normals.assign(mesh->positions.size(), Vec3(0, 1, 0));
  mesh->MakeFlatShaded();
  ++meshesBuilt;
  return mesh;
}

MaterialPtr MakeMaterial(const std::string& name, const Vec4& color) {
  auto material = std::make_shared<Material>(name, "Scenery");
  material->color = color;
  return material;
}

using ContentParts::Child;

// The renderer is given the shared material itself, so a change to that material shows on every
// object that wears it.
void AddRenderer(GameObject& object, const MeshPtr& mesh, const MaterialPtr& material) {
  MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = mesh;
  renderer.sharedMaterial = material;
  renderer.isStatic = true;
}

// Sets the local pose: a frame of the centre line is measured in the parent's space, from the
// piece's start.
void Place(Transform& transform, const CenterLine::Frame& frame) {
  transform.SetLocalPosition(frame.position);
  transform.SetLocalRotation(frame.rotation);
}
}  // namespace

// What a shape's meshes are built from, and the skin template they go into.
class TrackPieceLibrary::LazyGeometry {
 public:
  struct Looks {
    float ringSpacing = 4.0f;
    float thickness = 1.0f;
    float rimWidth = 1.0f;
    // At 0 the strips are plain, and Build then derives the colliders from the drawn meshes.
    float edgeWidth = 0.0f;
    float alternateShade = 1.0f;
    float edgeShade = 1.0f;
    MaterialPtr track, speed, rim;
  };

  // Only stores its inputs; the costly work waits for Get.
  LazyGeometry(std::string shapeName, CenterLine line, bool endCap, Looks looks, GameObject& skinRoot)
      : shapeName_(std::move(shapeName)), line_(std::move(line)), endCap_(endCap), looks_(std::move(looks)),
        skinRoot_(&skinRoot) {}

  const Geometry& Get() {
    if (!built_) {
      // Set before the work, so that a call to Get from within Build or Dress returns instead of
      // starting over. Build has to come before Dress, which hands out the meshes.
      built_ = true;
      Build();
      Dress();
    }
    return geometry_;
  }

 private:
  void Build() {
    const Looks& k = looks_;
    for (int lane = 0; lane < LANE_COUNT; ++lane) {
      const size_t i = static_cast<size_t>(lane);
      // Lanes 1 and 3 take the alternate shade, lanes 0, 2 and 4 stay at full. The edge shade
      // multiplies it: with 0.8 and 0.5, the bands of lanes 1 and 3 come out at 0.4.
      const LaneLook look{lane % 2 == 1 ? k.alternateShade : 1.0f, k.edgeWidth, k.edgeShade};
      const std::string floorName = shapeName_ + "FloorLane" + std::to_string(lane);
      const std::string roofName = shapeName_ + "RoofLane" + std::to_string(lane);
      geometry_.floorLaneMeshes[i] = BuildLane(line_, FloorSpan(lane), k.ringSpacing, k.thickness, look, floorName);
      geometry_.roofLaneMeshes[i] = BuildLane(line_, RoofSpan(lane), k.ringSpacing, k.thickness, look, roofName);
      // What flies hits the plain strip: the same surface, without the border bands' triangles.
      geometry_.floorLaneColliders[i] = look.edgeWidth > 0.0f
          ? BuildLaneCollider(line_, FloorSpan(lane), k.ringSpacing, k.thickness)
          : BuildCollisionMesh(*geometry_.floorLaneMeshes[i]);
      // As with the floor: without bands the drawn mesh already has the plain strip's triangles,
      // so nothing needs to be swept a second time.
      geometry_.roofLaneColliders[i] = look.edgeWidth > 0.0f
          ? BuildLaneCollider(line_, RoofSpan(lane), k.ringSpacing, k.thickness)
          : BuildCollisionMesh(*geometry_.roofLaneMeshes[i]);
    }
    geometry_.rimMesh = BuildRim(line_, k.ringSpacing, k.rimWidth, shapeName_ + "Rim");
    // Without the flag endCapMesh stays null, and Dress then adds no "EndCap" object.
    if (endCap_) geometry_.endCapMesh = BuildEndCap(line_, k.rimWidth, k.thickness, k.edgeShade, shapeName_ + "EndCap");
  }

  // Fills the skin template's "Geometry" and "SpeedLanes" holders, made with the template.
  void Dress() {
    // The holders are found by name, so these two strings must match the children made for the
    // skin template in TrackPieceLibrary::Build.
    Transform* geometryHolder = skinRoot_->transform().Find("Geometry");
    Transform* speedHolder = skinRoot_->transform().Find("SpeedLanes");
    VELORA_ASSERT(geometryHolder && speedHolder);
    if (!geometryHolder || !speedHolder) return;
    GameObject& geometry = geometryHolder->gameObject();
    GameObject& speed = speedHolder->gameObject();
    const Geometry& built = geometry_;
    // The rim and the end cap are only drawn: unlike the lanes they get no collider and are not
    // put on the track layer.
    AddRenderer(Child(geometry, "Rim"), built.rimMesh, looks_.rim);
    if (built.endCapMesh) AddRenderer(Child(geometry, "EndCap"), built.endCapMesh, looks_.track);
    for (int lane = 0; lane < LANE_COUNT; ++lane) {
      struct LaneObject {
        GameObject* parent;
        const char* name;
        const MeshPtr* mesh;
        const std::shared_ptr<const TriangleMeshData>* collider;
        const MaterialPtr* material;
      };
      const size_t i = static_cast<size_t>(lane);
      // Each lane becomes four objects. The plain and the speed version share one mesh and one
      // collider and differ only in holder, name and material, so switching a lane's kind needs no
      // new geometry.
      const LaneObject objects[4] = {
          {&geometry, TrackPieceSkin::FloorLaneName(lane), &built.floorLaneMeshes[i], &built.floorLaneColliders[i], &looks_.track},
          {&geometry, TrackPieceSkin::RoofLaneName(lane), &built.roofLaneMeshes[i], &built.roofLaneColliders[i], &looks_.track},
          {&speed, TrackPieceSkin::SpeedFloorLaneName(lane), &built.floorLaneMeshes[i], &built.floorLaneColliders[i], &looks_.speed},
          {&speed, TrackPieceSkin::SpeedRoofLaneName(lane), &built.roofLaneMeshes[i], &built.roofLaneColliders[i], &looks_.speed},
      };
      // All but the plain floor object end switched off. The test below compares name pointers,
      // not text, so FloorLaneName must return the same pointer each time for a given lane.
      for (const LaneObject& o : objects) {
        GameObject& laneObject = Child(*o.parent, o.name);
        laneObject.layer = TrackLayers::TRACK;
        AddRenderer(laneObject, *o.mesh, *o.material);
        // Living pawns ride the implicit pipe; the lanes' triangles catch what flies.
        laneObject.AddComponent<MeshCollider>(*o.collider);
        // As a cleared piece shows it: plain floor only.
        if (o.name != TrackPieceSkin::FloorLaneName(lane)) laneObject.SetActive(false);
      }
    }
  }

  const std::string shapeName_;
  // A copy of its own, so a late build does not depend on the Shape staying where it was.
  const CenterLine line_;
  const bool endCap_;
  const Looks looks_;
  GameObject* skinRoot_;  // the skin template's root; the library holds the template
  bool built_ = false;
  // Get hands out a reference to this, so it is valid as long as the LazyGeometry lives; the shape
  // and the skin template's preparation both hold a share in that.
  Geometry geometry_;
};

// May build the meshes despite being const, since the work happens behind the lazy pointer. A
// shape that the content does not list gets one shared empty geometry.
const TrackPieceLibrary::Geometry& TrackPieceLibrary::Shape::geometry() const {
  static const Geometry none;
  return lazy ? lazy->Get() : none;
}

int TrackPieceLibrary::MeshesBuilt() { return meshesBuilt; }

// Runs in one pass over the pieces. The code after each Fail relies on it not returning: the
// optionals, for example, are dereferenced right after their check.
std::unique_ptr<TrackPieceLibrary> TrackPieceLibrary::Build(const std::string& file, const ContentNode& root) {
  auto library = std::make_unique<TrackPieceLibrary>();
  const float nodeSpacing = root.Float("nodeSpacing");
  const float ringSpacing = root.Float("ringSpacing");
  const float thickness = root.Float("laneThickness");
  const float rimWidth = root.Float("rimWidth");
  // Spacings below one unit, or pieces longer than MAX_PIECE_LENGTH, would make meshes and
  // node lists no phone could hold.
  if (nodeSpacing < 1.0f) root.Fail("nodeSpacing", "should be at least 1");
  if (ringSpacing < 1.0f) root.Fail("ringSpacing", "should be at least 1");
  const ContentNode colors = root.Child("colors");
  // The fallbacks are neutral: shades of 1 and an edge width of 0 leave the lanes uniform.
  const float alternateShade = colors.Float("alternateLaneShade", 1.0f);
  if (alternateShade <= 0.0f || alternateShade > 1.0f) colors.Fail("alternateLaneShade", "should be within (0, 1]");
  const float edgeShade = colors.Float("laneEdgeShade", 1.0f);
  if (edgeShade <= 0.0f || edgeShade > 1.0f) colors.Fail("laneEdgeShade", "should be within (0, 1]");
  const float edgeWidth = root.Float("laneEdgeWidth", 0.0f);
  if (edgeWidth < 0.0f) root.Fail("laneEdgeWidth", "should not be negative");
  library->trackMaterial_ = MakeMaterial("Track", colors.Color("track"));
  library->speedMaterial_ = MakeMaterial("SpeedLane", colors.Color("speedLane"));
  library->rimMaterial_ = MakeMaterial("TrackRim", colors.Color("rim"));
  // Filled once and copied into each shape's LazyGeometry; the copies still point to the same
  // three materials.
  LazyGeometry::Looks looks;
  looks.ringSpacing = ringSpacing;
  looks.thickness = thickness;
  looks.rimWidth = rimWidth;
  looks.edgeWidth = edgeWidth;
  looks.alternateShade = alternateShade;
  looks.edgeShade = edgeShade;
  looks.track = library->trackMaterial_;
  looks.speed = library->speedMaterial_;
  looks.rim = library->rimMaterial_;

  for (const ContentNode& entry : root.Items("pieces")) {
    const std::string shapeName = entry.String("shape");
    const std::optional<TrackShapeType> shapeType = TrackPieceTypes::ShapeFromName(shapeName);
    if (!shapeType) entry.Fail("shape", "names no track shape: " + shapeName);
    Shape& shape = library->shapes_[static_cast<size_t>(*shapeType)];
    // Each shape has a single slot, indexed by its enum value, so a second entry would overwrite
    // the first one's templates.
    if (shape.present) entry.Fail("shape", "is given twice: " + shapeName);
    shape.present = true;
    const std::optional<TrackPieceTypes::TrackPieceType> pieceType =
        TrackPieceTypes::PieceTypeFromName(entry.String("type", "Normal"));
    if (!pieceType) entry.Fail("type", "should be Normal, Start or Finish");
    shape.type = *pieceType;

    std::vector<CurveSegment> segments;
    for (const ContentNode& s : entry.Items("curve")) {
      CurveSegment segment;
      // Whole samples per segment keep the integrated turn exact at the segment's end.
      segment.length = std::round(s.Float("length") / CenterLine::SAMPLE_STEP) * CenterLine::SAMPLE_STEP;
      // Tested after the rounding, so a positive length below half a sample step, which rounds to
      // 0, is refused as well.
      if (segment.length <= 0.0f) s.Fail("length", "should be above 0");
      segment.yaw = s.Float("yaw", 0.0f);
      segment.pitch = s.Float("pitch", 0.0f);
      segment.shift = s.Float("shift", 0.0f);
      segment.rise = s.Float("rise", 0.0f);
      segments.push_back(segment);
    }
    if (segments.empty()) entry.Fail("curve", "should hold at least one segment");
    float pieceLength = 0.0f;
    for (const CurveSegment& segment : segments) pieceLength += segment.length;
    // Checked on the rounded lengths and before the centre line is made, so an overlong curve is
    // never sampled.
    if (pieceLength > MAX_PIECE_LENGTH)
      entry.Fail("curve", "is " + std::to_string(static_cast<double>(pieceLength)) + " long, more than " +
                              std::to_string(static_cast<int>(MAX_PIECE_LENGTH)));
    shape.line = CenterLine(segments);
    const CenterLine& line = shape.line;
    const bool endCap = entry.Bool("endCap", false);

    const float startNodeAt = entry.Float("startNodeAt", 0.0f);
    // A negative distance means no such node, hence the fallback of -1 here and for the centre.
    const float finishNodeAt = entry.Float("finishNodeAt", -1.0f);
    const float centerNodeAt = entry.Float("centerNodeAt", -1.0f);
    const bool sideJumps = entry.Bool("allowSideJumps", true);
    const TrackPieceTypes::TrackPieceType type = shape.type;
    const TrackShapeType st = *shapeType;
    shape.piece = Template::Build(shapeName, [&](GameObject& pieceRoot) {
      // The type picks the component, but the rest of the setup goes through the common TrackPiece
      // pointer.
      TrackPiece* piece = nullptr;
      if (type == TrackPieceTypes::TrackPieceType::Start)
        piece = &pieceRoot.AddComponent<StartTrackPiece>();
      else if (type == TrackPieceTypes::TrackPieceType::Finish)
        piece = &pieceRoot.AddComponent<FinishTrackPiece>();
      else
        piece = &pieceRoot.AddComponent<TrackPiece>();
      piece->type = type;
      piece->shape = st;
      GameObject& nodes = Child(pieceRoot, "PathNodes");
      // Nodes start at the piece's beginning and stop one step short of its end, which "EndPoint"
      // marks. Length 50 with nodeSpacing 8 gives 6 nodes 8.33 apart, the last at 41.67.
      const int count = std::max(2, static_cast<int>(std::round(line.length() / nodeSpacing)));
      const float step = line.length() / static_cast<float>(count);
      auto nearest = [&](float at) {
        // Snaps a distance to a node index and caps it at the last node. With 6 nodes 8.33 apart,
        // 30 gives 3.6 and so node 4, while 50 gives 6, capped to 5.
        return at < 0.0f ? -1 : static_cast<int>(std::min(static_cast<float>(count - 1), std::round(at / step)));
      };
      // startNodeAt falls back to 0, a valid distance, so the type test is what keeps other pieces
      // from getting a "StartNode".
      const int startIndex = type == TrackPieceTypes::TrackPieceType::Start ? nearest(startNodeAt) : -1;
      const int finishIndex = nearest(finishNodeAt);
      const int centerIndex = nearest(centerNodeAt);
      for (int i = 0; i < count; ++i) {
        std::string name = "Node" + std::to_string(i);
        if (i == startIndex) name = "StartNode";
        // Comes after the start test, so a node that is both is named "CenterNode". The finish is
        // marked by nodeType below and leaves the name alone.
        if (i == centerIndex) name = "CenterNode";
        GameObject& node = Child(nodes, name);
        Place(node.transform(), line.At(step * static_cast<float>(i)));
        PathNode& pathNode = node.AddComponent<PathNode>();
        pathNode.allowSideJumps = sideJumps;
        if (i == finishIndex) pathNode.nodeType = PathNode::PathNodeType::Finish;
      }
      Place(Child(pieceRoot, "EndPoint").transform(), line.End());
      Child(pieceRoot, "ObstacleSpawnPoint");
      if (type == TrackPieceTypes::TrackPieceType::Finish) {
        GameObject& confetti = Child(pieceRoot, "Confetti");
        // Uses the exact distance, not the snapped node; without a finishNodeAt the confetti sits
        // at the start of the piece.
        Place(confetti.transform(), line.At(std::max(finishNodeAt, 0.0f)));
        confetti.SetActive(false);
      }
    });

    GameObject* skinRoot = nullptr;
    // The builder runs inside this call, which is why skinRoot can be dereferenced right after it.
    // "Geometry" and "SpeedLanes" stay empty until Dress.
    shape.skin = Template::Build(shapeName + "Skin", [&](GameObject& root) {
      skinRoot = &root;
      root.AddComponent<TrackPieceSkin>();
      Child(root, "Geometry");
      Child(root, "SpeedLanes");
      Child(root, "Environment");
    });
    shape.lazy = std::make_shared<LazyGeometry>(shapeName, line, endCap, looks, *skinRoot);
    // The template keeps its geometry alive too: its meshes and collision trees come with the first instance.
    skinRoot->GetComponent<TrackPieceSkin>()->SetTemplatePreparation([lazy = shape.lazy] { lazy->Get(); });
  }
  (void)file;
  return library;
}

// Null for a shape that the content does not list. The template belongs to the library, so the
// pointer must not outlive it.
const TrackPiece* TrackPieceLibrary::PieceTemplate(TrackShapeType shape) const {
  const Shape& s = shapes_[static_cast<size_t>(shape)];
  return s.present ? s.piece.root().GetComponent<TrackPiece>() : nullptr;
}

// Follows the same rules as PieceTemplate. Asking for the template builds nothing, so its holders
// may still be empty.
const TrackPieceSkin* TrackPieceLibrary::SkinTemplate(TrackShapeType shape) const {
  const Shape& s = shapes_[static_cast<size_t>(shape)];
  return s.present ? s.skin.root().GetComponent<TrackPieceSkin>() : nullptr;
}

}  // namespace velora
