/*
 * Turns a JSON description into a template of game objects. Build settles the content type and
 * track shape, wraps the shape's centre line in a Placer and hands both node and placer to
 * BuildSection, which walks the node's lists and calls a builder for each entry. BuildSection also
 * serves the oneOf arrangements, through recursion, and the variants, each under a group object of
 * its own. Positions are written in path space and pass through Placer::Place. Bad data goes to
 * node.Fail, and the code after such a check relies on Fail not returning.
 */
#include "game/items/content_builder.hpp"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/animator_component.hpp"
#include "engine/anim/animator_controller_library.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/storage/content_node.hpp"
#include "game/items/item.hpp"
#include "game/items/item_models.hpp"
#include "game/items/object_spawner.hpp"
#include "game/items/prop.hpp"
#include "game/items/prop_skin.hpp"
#include "game/track/content_caches.hpp"
#include "game/track/content_parts.hpp"
#include "game/track/object_randomizer.hpp"
#include "game/track/obstacle_animator.hpp"
#include "game/track/primitive_meshes.hpp"
#include "game/track/spawn_random_objects.hpp"
#include "game/track/surface.hpp"
#include "game/track/track_layers.hpp"
#include "game/track/track_piece_content.hpp"
#include "game/track/track_piece_library.hpp"

namespace velora {

namespace {
using Shape = TrackPieceTypes::TrackShapeType;
using ContentType = TrackPieceContent::TrackPieceContentType;
using SegmentType = TrackPieceContent::TrackPieceSegmentType;
using ContentParts::Child;

// What the sections of one content build on.
struct Context {
  // These are references only, so a Context is good for one Build call and owns nothing.
  const AnimatorControllerLibrary& animations;
  const ItemModels& items;
  ContentCaches& caches;
};

void AddRenderer(GameObject& object, const MeshPtr& mesh, ContentCaches& caches) {
  // Meshes added here share one vertex-colour material, so a colour has to be part of the mesh
  // itself; that is why the callers pass a default colour to MeshOf.
  ContentParts::AddRenderer(object, mesh, caches.vertexColorMaterial());
}

// A box standing on the object's origin (before the object's scale).
BoxCollider& AddBox(GameObject& object, int layer, bool trigger, const Vec3& size) {
  BoxCollider& collider = object.AddComponent<BoxCollider>(size);
  // Raising the centre by half the height puts the underside at y 0. A unit box on an object
  // scaled to height 4 then reaches from 0 to 4.
  collider.SetCenter(Vec3(0.0f, size.y * 0.5f, 0.0f));
  collider.SetTrigger(trigger);
  object.layer = layer;
  return collider;
}

constexpr int MAX_COIN_LINE_COUNT = 200;  // the longest shipped line holds 32

// Places objects given in path space of a shape's centre line (x across, y above the surface,
// z along) in the content's own space, standing on the floor or the wall under them.
class Placer {
 public:
  explicit Placer(const CenterLine& line) : line_(line) {}
  // Writes a local position and rotation and leaves the scale to the caller. The result is in the
  // content's space only while the parent sits at the content's origin, so the group objects that
  // hold choices, variants and keys must not be moved.
  void Place(Transform& transform, const ContentNode& node, bool onSurface = true) const {
    const Vec3 at = node.Vector3("at");
    const bool surface = node.Bool("onSurface", onSurface);
    // The z of the point is used up here, in choosing the frame along the line, which is why the
    // offset below has only x and height. A negative z is taken as the start of the line.
    const CenterLine::Frame frame = line_.At(std::max(at.z, 0.0f));
    float height = at.y;
    float roll = 0.0f;
    // On the surface, y counts from the floor or wall at this x. With onSurface false it counts
    // from the centre line's frame, and the object gets no wall tilt.
    if (surface) {
      height += PipeSection::FloorHeightAt(at.x);
      const float u = std::fabs(at.x) - PipeSection::FLOOR_HALF_WIDTH;
      // Beyond the flat floor the wall curves as a circle, so the lean is the arcsine of the
      // distance past the edge over the radius. Half a radius out gives 30 degrees, negative on
      // the left side. The min caps the lean at 90 degrees, since asin of more than 1 is NaN.
      if (u > 0.0f) roll = (at.x < 0.0f ? -1.0f : 1.0f) * std::asin(std::min(u / PipeSection::WALL_RADIUS, 1.0f)) * math::RAD2DEG;
    }
    transform.SetLocalPosition(frame.position + frame.rotation * Vec3(at.x, height, 0.0f));
    // Read from right to left: the object first yaws about its own up axis, then leans onto the
    // wall, then turns with the track. With yaw and roll swapped, a yawed object would no longer
    // stand square on the wall.
    transform.SetLocalRotation(frame.rotation * math::AngleAxis(roll, Vec3(0, 0, 1)) *
                               math::AngleAxis(node.Float("yaw", 0.0f), Vec3(0, 1, 0)));
  }

 private:
  // Borrowed, so the line has to outlive the Placer; Build takes it from the piece library.
  const CenterLine& line_;
};

Prop::PropType PropTypeOf(const ContentNode& node, const char* fallback) {
  Prop::PropType type = Prop::PropType::Unique;
  // A missing type takes the fallback, which goes through the same lookup and so has to be a known
  // name itself.
  const std::string name = node.String("type", fallback);
  if (!Prop::PropTypeFromName(name, type)) node.Fail("type", "names no prop type: " + name);
  return type;
}

void BuildProp(GameObject& parent, const ContentNode& node, const Placer& placer, int index, ContentCaches& caches) {
  GameObject& object = Child(parent, "Prop" + std::to_string(index));
  placer.Place(object.transform(), node);
  const Vec3 size = node.Vector3("size", Vec3(4.0f));
  // The size is the object's own scale, so both the Model child and the unit box added further
  // down stretch with it.
  object.transform().SetLocalScale(size);
  Prop& prop = object.AddComponent<Prop>();
  prop.type = PropTypeOf(node, "Box");
  prop.pawnBlocker = node.Bool("pawnBlocker", false);
  prop.breakable = node.Bool("breakable", true);
  prop.randomYRotation = node.Bool("randomYRotation", false);
  // A prop that names its own mesh or colour keeps that look as its model; the others wear
  // the level's skin for their type (the environment's, else the registry's default) once the
  // track sets them up.
  if (node.Has("mesh") || node.Has("color")) {
    GameObject& model = Child(object, "Model");
    model.AddComponent<PropSkin>();
    AddRenderer(model, ContentParts::MeshOf(node, "Box", Vec4(0.8f, 0.5f, 0.2f, 1.0f), caches), caches);
  } else if (prop.type == Prop::PropType::Unique) {
    node.Fail("mesh", "should be given: a Unique prop has no skin to wear but its own");
  }
  const bool platform = node.Bool("platform", false);
  // Loose props fly when hit; the others stop a vehicle, and a breakable one waits on a
  // kinematic body for the player to smash it.
  const std::string body = node.String("body", platform ? "none" : (prop.pawnBlocker || !prop.breakable) ? "none" : "dynamic");
  // Without a "body" entry, a platform, a pawnBlocker or an unbreakable prop gets no rigidbody,
  // and other props get a dynamic one. A kinematic body comes only from the data asking for it.
  if (body == "dynamic" || body == "kinematic") {
    Rigidbody& rigidbody = object.AddComponent<Rigidbody>();
    rigidbody.SetKinematic(body == "kinematic");
    rigidbody.SetMass(node.Float("mass", 1.0f));
  } else if (body != "none") {
    node.Fail("body", "should be none, kinematic or dynamic, not " + body);
  }
  // Platform is tested first, so a platform is on the ground layer whatever body it has. Kinematic
  // props and those without a body share the PROP layer.
  const int layer = platform ? TrackLayers::GROUND : body == "dynamic" ? TrackLayers::LOOSE_OBJECT : TrackLayers::PROP;
  AddBox(object, layer, false, Vec3(1.0f));
  // A platform is a Surface by default. When the data sets obstacle on it, the Obstacle carries
  // the floor flag instead. A prop that is neither platform nor obstacle gets neither component.
  if (node.Bool("obstacle", !platform)) {
    Obstacle& obstacle = object.AddComponent<Obstacle>();
    obstacle.avoidanceRadius = node.Float("avoidanceRadius", 10.0f);
    obstacle.useAsFloor = platform;
  } else if (platform) {
    Surface& surface = object.AddComponent<Surface>();
    surface.useAsFloor = true;
  }
}

void BuildRamp(GameObject& parent, const ContentNode& node, const Placer& placer, int index, ContentCaches& caches) {
  GameObject& object = Child(parent, "Ramp" + std::to_string(index));
  placer.Place(object.transform(), node);
  const Vec3 size = node.Vector3("size", Vec3(12.0f, 4.0f, 14.0f));  // width, height, length
  JumpRamp& ramp = object.AddComponent<JumpRamp>();
  ramp.type = PropTypeOf(node, "RampMidPipeBasic");
  ramp.breakable = false;
  Surface& surface = object.AddComponent<Surface>();
  surface.isJumpRamp = true;
  surface.useAsFloor = true;  // vehicles ride up it
  surface.type = node.Bool("speed", false) ? Surface::SurfaceType::SpeedBoost : Surface::SurfaceType::Normal;
  GameObject& body = Child(object, "Model");
  // The scale goes on the Model child and not on the ramp object, because JumpPoint is also a
  // child of the ramp and its offset is already in full units; a scaled ramp would multiply it
  // again.
  body.transform().SetLocalScale(size);
  AddRenderer(body, ContentParts::MeshOf(node, "Wedge", Vec4(0.95f, 0.75f, 0.2f, 1.0f), caches), caches);
  // The slope a vehicle rides is the model's own: the wedge's triangles.
  body.AddComponent<MeshCollider>(caches.CollisionMesh(PrimitiveMeshes::Wedge()));
  body.layer = TrackLayers::GROUND;
  object.layer = TrackLayers::GROUND;
  GameObject& jumpPoint = Child(object, "JumpPoint");
  // The jump point sits at the top of the far edge and looks along the slope. With the default
  // size that is height 4 at z 14, pitched about 16 degrees; the angle is negative because that
  // turns forward upwards.
  jumpPoint.transform().SetLocalPosition(Vec3(0.0f, size.y, size.z));
  jumpPoint.transform().SetLocalRotation(math::AngleAxis(-std::atan2(size.y, size.z) * math::RAD2DEG, Vec3(1, 0, 0)));
}

void BuildSurfacePad(GameObject& parent, const ContentNode& node, const Placer& placer, int index, bool liquid,
                     ContentCaches& caches) {
  GameObject& object = Child(parent, (liquid ? "Liquid" : "SpeedPad") + std::to_string(index));
  placer.Place(object.transform(), node);
  const Vec3 size = node.Vector3("size", liquid ? Vec3(20.0f, 1.0f, 30.0f) : Vec3(6.0f, 0.2f, 12.0f));
  GameObject& model = Child(object, "Model");
  // Only the model is scaled here. The object keeps its scale, so its box below takes the full
  // size, where a prop's box is a unit cube.
  model.transform().SetLocalScale(size);
  AddRenderer(model, ContentParts::MeshOf(node, "Box", liquid ? Vec4(0.2f, 0.45f, 0.9f, 0.7f) : Vec4(0.1f, 0.95f, 0.9f, 1.0f), caches),
              caches);
  if (liquid) {
    object.AddComponent<Liquid>();
    // A trigger reports contact without blocking, so vehicles can enter a pool, while the speed
    // pad's box is solid and carries them.
    AddBox(object, TrackLayers::LIQUID, true, size);
  } else {
    Surface& surface = object.AddComponent<Surface>();
    surface.type = Surface::SurfaceType::SpeedBoost;
    surface.useAsFloor = true;
    AddBox(object, TrackLayers::GROUND, false, size);
  }
}

// A wall that an authored animation moves: the clip's position keys place the model in the
// mover's own frame; a kinematic body carries the collider with it, so vehicles meet it where
// it is drawn. The pose changes in the fixed step, where the vehicles move.
void BuildMover(GameObject& parent, const ContentNode& node, const Placer& placer, int index, const Context& context) {
  static const int OFFSET = Animator::StringToHash("Offset");
  const std::string animation = node.String("animation");
  std::shared_ptr<const AnimatorController> controller = context.animations.Find(animation);
  if (!controller) node.Fail("animation", "names no animation of the animation files: " + animation);
  const AnimatorController::Parameter* offset = controller->FindParameter(OFFSET);
  if (!offset || offset->type != AnimatorController::ParameterType::Float)
    node.Fail("animation", "names an animation without the float parameter \"Offset\" that animationOffset sets: " + animation);
  const std::string trigger = node.String("trigger", "");
  // The trigger is optional, and an empty one skips the check. A name that is given must belong to
  // a parameter of trigger type, as Offset must be a float.
  if (!trigger.empty()) {
    const AnimatorController::Parameter* p = controller->FindParameter(Animator::StringToHash(trigger));
    if (!p || p->type != AnimatorController::ParameterType::Trigger)
      node.Fail("trigger", "names no trigger of the animation " + animation + ": " + trigger);
  }
  GameObject& object = Child(parent, "Mover" + std::to_string(index));
  // The authored place goes on the outer object because the clip drives the position of the Model
  // under it; a place set on the Model would be overwritten by the keys.
  placer.Place(object.transform(), node);
  ObstacleAnimator& animator = object.AddComponent<ObstacleAnimator>();
  animator.animationOffset = node.Float("animationOffset", 0.0f);
  animator.playTriggerWhenNear = trigger;
  animator.triggerDistance = node.Float("triggerDistance", 50.0f);
  GameObject& model = Child(object, "Model");
  const Vec3 size = node.Vector3("size", Vec3(10.0f, 6.0f, 2.0f));
  // The scale stretches the Look child and the unit box but not the path of the clip, whose keys
  // are positions in the unscaled parent's units.
  model.transform().SetLocalScale(size);
  // Before the body: the body is made where the clip's first pose puts the model.
  model.AddComponent<AnimatorComponent>(std::move(controller), AnimatorComponent::UpdateMode::AnimatePhysics);
  Rigidbody& body = model.AddComponent<Rigidbody>();
  body.SetKinematic(true);
  body.SetUseGravity(false);
  GameObject& look = Child(model, "Look");
  look.AddComponent<PropSkin>();
  AddRenderer(look, ContentParts::MeshOf(node, "Box", Vec4(0.8f, 0.2f, 0.25f, 1.0f), context.caches), context.caches);
  Prop& prop = model.AddComponent<Prop>();
  prop.type = PropTypeOf(node, "MovingWall");
  prop.pawnBlocker = true;
  prop.breakable = false;
  model.AddComponent<Obstacle>();
  AddBox(model, TrackLayers::PROP, false, Vec3(1.0f));
  // The drivers steer by obstacle data they see at one moment; a moving wall also marks the
  // whole span its clips can take it over (positions between keys are straight lines, so the
  // keys bound it), so that steering round what is ahead never steers into its path.
  Vec3 low(0.0f);
  Vec3 high(0.0f);
  bool keyed = false;
  // The local controller pointer was moved into the component, so the states have to be read back
  // from there.
  for (const AnimatorController::State& state : model.GetComponent<AnimatorComponent>()->controller()->states())
    for (const AnimationClip::Key<Vec3>& key : state.clip.positionKeys()) {
      // The first key sets both bounds. Starting from the zero vectors would stretch a path from x
      // 5 to x 9 back to the origin. With no keys at all both stay zero, and the span is just the
      // wall at rest.
      low = keyed ? glm::min(low, key.value) : key.value;
      high = keyed ? glm::max(high, key.value) : key.value;
      keyed = true;
    }
  GameObject& sweep = Child(object, "Sweep");
  // For keys from x -6 to 6 and a wall 10 wide, the sweep is centred on x 0 and is 10 + 12 = 22
  // wide. Half the wall reaches past each outermost key, which is why the size is added to the
  // travel.
  sweep.transform().SetLocalPosition(Vec3(0.5f * (low.x + high.x), 0.0f, 0.5f * (low.z + high.z)));
  sweep.transform().SetLocalScale(Vec3(size.x + high.x - low.x, size.y, size.z + high.z - low.z));
  // The sweep is given no collider and no mesh, so it marks the space for steering without being
  // something to hit or see.
  Obstacle& span = sweep.AddComponent<Obstacle>();
  // The scale of the sweep is its size in units, so the default radius is half the swept width
  // plus 5: a span 22 wide gives 16.
  span.avoidanceRadius = node.Float("avoidanceRadius", 0.5f * sweep.transform().localScale.x + 5.0f);
}

void BuildCoin(GameObject& parent, const Vec3& at, const Placer& placer, const ContentNode& owner, int index,
               const ItemModels& items) {
  GameObject& object = Child(parent, "Coin" + std::to_string(index));
  // Place reads its input from a node, so the computed point is wrapped in one. It holds only
  // "at", which gives the coin Place's defaults: standing on the surface, with no yaw. The owner's
  // file and path go along so that an error can still name the coin line.
  nlohmann::json point = {{"at", {at.x, at.y, at.z}}};
  placer.Place(object.transform(), ContentNode(owner.file(), point, owner.path()));
  items.DressCoin(object);
}

// One section of a content: its props, ramps, coins, spawners and surfaces.
void BuildSection(GameObject& root, const ContentNode& node, const Placer& placer, const Context& context) {
  int index = 0;
  for (const ContentNode& prop : node.Items("props")) BuildProp(root, prop, placer, index++, context.caches);
  index = 0;
  for (const ContentNode& ramp : node.Items("ramps")) BuildRamp(root, ramp, placer, index++, context.caches);
  index = 0;
  for (const ContentNode& pad : node.Items("speedPads")) BuildSurfacePad(root, pad, placer, index++, false, context.caches);
  index = 0;
  for (const ContentNode& pool : node.Items("liquids")) BuildSurfacePad(root, pool, placer, index++, true, context.caches);
  index = 0;
  for (const ContentNode& mover : node.Items("movers")) BuildMover(root, mover, placer, index++, context);
  // Unlike index, this count runs on across the lines of a section, so two lines of three coins
  // make Coin0 to Coin5 without a repeated name.
  int coin = 0;
  for (const ContentNode& line : node.Items("coinLines")) {
    const Vec3 from = line.Vector3("from");
    const Vec3 to = line.Vector3("to", from);
    const int count = line.Int("count", 1);
    // A line longer than any piece's coins would only stall the level's build.
    if (count < 1 || count > MAX_COIN_LINE_COUNT)
      line.Fail("count", "should be from 1 to " + std::to_string(MAX_COIN_LINE_COUNT));
    for (int i = 0; i < count; ++i) {
      // Both ends get a coin: a count of 5 gives 0, 0.25, 0.5, 0.75 and 1. A single coin sits on
      // "from", as the division would be by zero.
      const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
      // The points are interpolated in path space and placed one by one, so the row follows the
      // bends of the track instead of cutting across them.
      BuildCoin(root, from + (to - from) * t, placer, line, coin++, context.items);
    }
  }
  // One arrangement of several, chosen as the content is placed. Spawners stay outside: the
  // items they make go to the piece's own holder, not under the arrangement.
  const std::vector<ContentNode> choices = node.Items("oneOf");
  if (!choices.empty()) {
    GameObject& group = Child(root, "OneOf");
    group.AddComponent<SpawnRandomObjects>();
    for (size_t i = 0; i < choices.size(); ++i) {
      if (choices[i].Has("spawners")) choices[i].Fail("spawners", "belong to the content, not to one of its arrangements");
      if (choices[i].Has("oneOf")) choices[i].Fail("oneOf", "cannot nest");
      // Choices share the content's placer, so their positions are measured along the same line as
      // everything else. As a nested oneOf is refused above, the recursion ends one level down.
      BuildSection(Child(group, "Choice" + std::to_string(i)), choices[i], placer, context);
    }
  }
  index = 0;
  for (const ContentNode& spawner : node.Items("spawners")) {
    GameObject& object = Child(root, "Spawner" + std::to_string(index++));
    placer.Place(object.transform(), spawner);
    // The lift of 2 units follows the spawner's own up direction, so on a wall it moves away from
    // the wall and not straight up. Place overwrites the position, so the lift has to come after
    // it.
    object.transform().SetLocalPosition(object.transform().localPosition + object.transform().localRotation * Vec3(0.0f, 2.0f, 0.0f));
    const std::string kind = spawner.String("kind");
    if (kind == "Coin") {
      object.AddComponent<CurrencyObjectSpawner>();
    } else if (kind == "Key") {
      object.AddComponent<KeyObjectSpawner>();
    } else if (kind == "PowerUp") {
      PowerUpObjectSpawner& s = object.AddComponent<PowerUpObjectSpawner>();
      const std::string which = spawner.String("powerup", "Random");
      if (which == "Random") s.powerup = PowerUpObjectSpawner::SpawnPowerupType::Random;
      else if (which == "Weapon") s.powerup = PowerUpObjectSpawner::SpawnPowerupType::Weapon;
      else if (which == "Magnet") s.powerup = PowerUpObjectSpawner::SpawnPowerupType::Magnet;
      else spawner.Fail("powerup", "should be Random, Weapon or Magnet");
    } else {
      spawner.Fail("kind", "should be Coin, Key or PowerUp");
    }
  }
}

TrackPieceContent::LaneLayout ReadLayout(const ContentNode& node, const char* key, SegmentType fallback) {
  // A missing key means the fallback in all five lanes; Build passes Normal for the floor and Hole
  // for the roof.
  TrackPieceContent::LaneLayout layout = TrackPieceContentTypes::AllLanes(fallback);
  if (!node.Has(key)) return layout;
  const std::vector<std::string> names = node.Strings(key);
  // The loop below writes layout by the index of the name, so a sixth name would land outside the
  // lanes.
  if (names.size() != static_cast<size_t>(TrackPieceContentTypes::LANE_COUNT))
    node.Fail(key, "should list five lanes, left to right");
  for (size_t i = 0; i < names.size(); ++i) {
    const std::optional<SegmentType> type = TrackPieceContentTypes::SegmentTypeFromName(names[i]);
    if (!type) node.Fail(key, "names no lane type: " + names[i] + " (Normal, SpeedLane or Hole)");
    layout[i] = *type;
  }
  return layout;
}

// The shape a content of this type is laid out on.
Shape ShapeForContent(ContentType type) {
  switch (type) {
    case ContentType::DownhillS: return Shape::DownhillS;
    case ContentType::DownhillM: return Shape::DownhillM;
    case ContentType::DownhillL: return Shape::DownhillL;
    case ContentType::Turn: return Shape::Turn;
    case ContentType::Spiral: return Shape::Spiral;
    case ContentType::DownhillTurn90: return Shape::DownhillTurn90;
    case ContentType::DownhillTurn270: return Shape::DownhillTurn270;
    case ContentType::DownhillSpiral: return Shape::DownhillSpiral;
    case ContentType::UphillStraight: return Shape::UphillStraight;
    case ContentType::UphillTurn: return Shape::UphillTurn;
    case ContentType::DeathLoop: return Shape::DeathLoop;
    // Content types not listed above are laid out on the wide pipe. A new type that needs its own
    // shape has to get a case here, or it ends up on the pipe without an error.
    default: return Shape::WidePipe;
  }
}
}  // namespace

Template ContentBuilder::Build(const ContentNode& node) const {
  const TrackPieceLibrary& pieces = pieces_;
  const Context context{animations_, items_, caches_};
  const std::string name = node.String("name");
  const std::string typeName = node.String("type");
  const std::optional<ContentType> type = TrackPieceContentTypes::ContentTypeFromName(typeName);
  if (!type || *type == ContentType::None) node.Fail("type", "names no content type: " + typeName);
  Shape shape = ShapeForContent(*type);
  // A shape named in the data wins over the one that follows from the type, so a content can be
  // laid out on another line and still keep its type.
  if (node.Has("shape")) {
    const std::optional<Shape> s = TrackPieceTypes::ShapeFromName(node.String("shape"));
    if (!s) node.Fail("shape", "names no track shape");
    shape = *s;
  }
  // This has to come before the Placer is made, which takes the line of that shape.
  if (!pieces.shape(shape).present) node.Fail("type", "is laid out on a shape without a piece template");
  const Placer placer(pieces.shape(shape).line);
  // The callback captures placer, context and type by reference, so it has to run before this
  // function returns; a stored copy would refer to dead locals.
  return Template::Build(name, [&](GameObject& root) {
    TrackPieceContent& content = root.AddComponent<TrackPieceContent>();
    content.type = *type;
    content.trackLength = node.Int("trackLength", 1);
    if (content.trackLength < 1) node.Fail("trackLength", "should be at least 1");
    content.canBeFlipped = node.Bool("canBeFlipped", true);
    content.floorSegmentTypes = ReadLayout(node, "floor", SegmentType::Normal);
    content.roofSegmentTypes = ReadLayout(node, "roof", SegmentType::Hole);
    content.physics.platformCollisionDetection = node.Bool("platformCollisionDetection", true);
    content.physics.wallCollisionDetection = node.Bool("wallCollisionDetection", true);
    BuildSection(root, node, placer, context);
    const std::vector<ContentNode> variants = node.Items("variants");
    if (!variants.empty()) {
      GameObject& group = Child(root, "Variants");
      ObjectRandomizer& randomizer = group.AddComponent<ObjectRandomizer>();
      // One variant is active unless activeVariants says otherwise. All of them are built into the
      // template, and the randomizer is told only how many to keep active.
      randomizer.activeObjectCount = node.Int("activeVariants", 1);
      // A variant may hold spawners and a oneOf of its own, which a oneOf choice may not.
      for (size_t i = 0; i < variants.size(); ++i) BuildSection(Child(group, "Variant" + std::to_string(i)), variants[i], placer, context);
    }
    // Keys are read here and not in BuildSection, so they count only at the top level of a
    // description.
    const std::vector<ContentNode> keys = node.Items("keys");
    if (!keys.empty()) {
      GameObject& group = Child(root, "KeySpawners");
      int index = 0;
      for (const ContentNode& key : keys) {
        GameObject& object = Child(group, "Key" + std::to_string(index++));
        placer.Place(object.transform(), key);
        // As with spawners, the lift of 3 units runs along the key's own up direction after Place
        // has set its pose.
        object.transform().SetLocalPosition(object.transform().localPosition +
                                            object.transform().localRotation * Vec3(0.0f, 3.0f, 0.0f));
        items_.DressKey(object);
      }
    }
  });
}

std::vector<Template> ContentBuilder::BuildFile(const ContentNode& root) const {
  std::vector<Template> out;
  // An entry with bad data throws out of this loop, so the caller gets no templates from the file,
  // not even those built before it.
  for (const ContentNode& entry : root.Items("Items")) out.push_back(Build(entry));
  return out;
}

}  // namespace velora
