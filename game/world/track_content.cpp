#include "game/world/track_content.hpp"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/animator_component.hpp"
#include "engine/anim/animator_controller_reader.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/storage/content_node.hpp"
#include "game/items/impact_feedback_content.hpp"
#include "game/items/item.hpp"
#include "game/items/item_models.hpp"
#include "game/items/object_spawner.hpp"
#include "game/items/prop.hpp"
#include "game/items/prop_skin.hpp"
#include "game/racing/opponent.hpp"
#include "game/racing/player.hpp"
#include "game/racing/racer_model.hpp"
#include "game/racing/ride_pawn.hpp"
#include "game/track/collision_mesh.hpp"
#include "game/track/object_randomizer.hpp"
#include "game/track/parts_mesh.hpp"
#include "game/track/obstacle_animator.hpp"
#include "game/track/primitive_meshes.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/spawn_random_objects.hpp"
#include "game/track/surface.hpp"
#include "game/track/track_layers.hpp"
#include "game/track/track_piece.hpp"
#include "game/track/track_piece_content.hpp"

namespace velora {

namespace {
using Shape = TrackPieceTypes::TrackShapeType;
using ContentType = TrackPieceContent::TrackPieceContentType;
using SegmentType = TrackPieceContent::TrackPieceSegmentType;

// Everything coloured carries its colour in its vertices, so that a palette material (a tint)
// recolours scenery without losing the difference between its parts.
const MaterialPtr& VertexColorMaterial() {
  static const MaterialPtr material = std::make_shared<Material>("VertexColor", "Scenery");
  return material;
}

MeshPtr ColoredMesh(const std::string& primitive, const Vec4& color) {
  static std::map<std::string, MeshPtr> cache;
  char key[96];
  std::snprintf(key, sizeof key, "%s/%.3f/%.3f/%.3f/%.3f", primitive.c_str(), color.x, color.y, color.z, color.w);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  const MeshPtr base = PrimitiveMeshes::ByName(primitive);
  if (!base) return nullptr;
  auto mesh = std::make_shared<Mesh>();
  mesh->name = primitive;
  mesh->Append(*base, Mat4(1.0f), color);
  cache.emplace(key, mesh);
  return mesh;
}

MeshPtr MeshOf(const ContentNode& node, const char* defaultPrimitive, const Vec4& defaultColor) {
  const std::string primitive = node.String("mesh", defaultPrimitive);
  const MeshPtr mesh = ColoredMesh(primitive, node.Color("color", defaultColor));
  if (!mesh) node.Fail("mesh", "names no mesh: " + primitive + " (Box, Wedge, Cylinder, Cone, Disc or Gem)");
  return mesh;
}

void AddRenderer(GameObject& object, const MeshPtr& mesh, const MaterialPtr& material = VertexColorMaterial()) {
  MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = mesh;
  renderer.sharedMaterial = material;
}

// A box standing on the object's origin (before the object's scale).
BoxCollider& AddBox(GameObject& object, int layer, bool trigger, const Vec3& size) {
  BoxCollider& collider = object.AddComponent<BoxCollider>(size);
  collider.SetCenter(Vec3(0.0f, size.y * 0.5f, 0.0f));
  collider.SetTrigger(trigger);
  object.layer = layer;
  return collider;
}

GameObject& Child(GameObject& parent, const std::string& name) {
  return parent.scene().CreateGameObject(name, &parent.transform());
}

constexpr int MAX_COIN_LINE_COUNT = 200;  // the longest shipped line holds 32

// Places objects given in path space of a shape's centre line (x across, y above the surface,
// z along) in the content's own space, standing on the floor or the wall under them.
class Placer {
 public:
  explicit Placer(const CenterLine& line) : line_(line) {}
  void Place(Transform& transform, const ContentNode& node, bool onSurface = true) const {
    const Vec3 at = node.Vector3("at");
    const bool surface = node.Bool("onSurface", onSurface);
    const CenterLine::Frame frame = line_.At(std::max(at.z, 0.0f));
    float height = at.y;
    float roll = 0.0f;
    if (surface) {
      height += PipeSection::FloorHeightAt(at.x);
      const float u = std::fabs(at.x) - PipeSection::FLOOR_HALF_WIDTH;
      if (u > 0.0f) roll = (at.x < 0.0f ? -1.0f : 1.0f) * std::asin(std::min(u / PipeSection::WALL_RADIUS, 1.0f)) * math::RAD2DEG;
    }
    transform.SetLocalPosition(frame.position + frame.rotation * Vec3(at.x, height, 0.0f));
    transform.SetLocalRotation(frame.rotation * math::AngleAxis(roll, Vec3(0, 0, 1)) *
                               math::AngleAxis(node.Float("yaw", 0.0f), Vec3(0, 1, 0)));
  }

 private:
  const CenterLine& line_;
};

Prop::PropType PropTypeOf(const ContentNode& node, const char* fallback) {
  Prop::PropType type = Prop::PropType::Unique;
  const std::string name = node.String("type", fallback);
  if (!Prop::PropTypeFromName(name, type)) node.Fail("type", "names no prop type: " + name);
  return type;
}

void BuildProp(GameObject& parent, const ContentNode& node, const Placer& placer, int index) {
  GameObject& object = Child(parent, "Prop" + std::to_string(index));
  placer.Place(object.transform(), node);
  const Vec3 size = node.Vector3("size", Vec3(4.0f));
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
    AddRenderer(model, MeshOf(node, "Box", Vec4(0.8f, 0.5f, 0.2f, 1.0f)));
  } else if (prop.type == Prop::PropType::Unique) {
    node.Fail("mesh", "should be given: a Unique prop has no skin to wear but its own");
  }
  const bool platform = node.Bool("platform", false);
  // Loose props fly when hit; the others stop a vehicle, and a breakable one waits on a
  // kinematic body for the player to smash it.
  const std::string body = node.String("body", platform ? "none" : (prop.pawnBlocker || !prop.breakable) ? "none" : "dynamic");
  if (body == "dynamic" || body == "kinematic") {
    Rigidbody& rigidbody = object.AddComponent<Rigidbody>();
    rigidbody.SetKinematic(body == "kinematic");
    rigidbody.SetMass(node.Float("mass", 1.0f));
  } else if (body != "none") {
    node.Fail("body", "should be none, kinematic or dynamic, not " + body);
  }
  const int layer = platform ? TrackLayers::GROUND : body == "dynamic" ? TrackLayers::LOOSE_OBJECT : TrackLayers::PROP;
  AddBox(object, layer, false, Vec3(1.0f));
  if (node.Bool("obstacle", !platform)) {
    Obstacle& obstacle = object.AddComponent<Obstacle>();
    obstacle.avoidanceRadius = node.Float("avoidanceRadius", 10.0f);
    obstacle.useAsFloor = platform;
  } else if (platform) {
    Surface& surface = object.AddComponent<Surface>();
    surface.useAsFloor = true;
  }
}

void BuildRamp(GameObject& parent, const ContentNode& node, const Placer& placer, int index) {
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
  body.transform().SetLocalScale(size);
  AddRenderer(body, MeshOf(node, "Wedge", Vec4(0.95f, 0.75f, 0.2f, 1.0f)));
  // The slope a vehicle rides is the model's own: the wedge's triangles.
  body.AddComponent<MeshCollider>(CollisionMeshOf(PrimitiveMeshes::Wedge()));
  body.layer = TrackLayers::GROUND;
  object.layer = TrackLayers::GROUND;
  GameObject& jumpPoint = Child(object, "JumpPoint");
  jumpPoint.transform().SetLocalPosition(Vec3(0.0f, size.y, size.z));
  jumpPoint.transform().SetLocalRotation(math::AngleAxis(-std::atan2(size.y, size.z) * math::RAD2DEG, Vec3(1, 0, 0)));
}

void BuildSurfacePad(GameObject& parent, const ContentNode& node, const Placer& placer, int index, bool liquid) {
  GameObject& object = Child(parent, (liquid ? "Liquid" : "SpeedPad") + std::to_string(index));
  placer.Place(object.transform(), node);
  const Vec3 size = node.Vector3("size", liquid ? Vec3(20.0f, 1.0f, 30.0f) : Vec3(6.0f, 0.2f, 12.0f));
  GameObject& model = Child(object, "Model");
  model.transform().SetLocalScale(size);
  AddRenderer(model, MeshOf(node, "Box", liquid ? Vec4(0.2f, 0.45f, 0.9f, 0.7f) : Vec4(0.1f, 0.95f, 0.9f, 1.0f)));
  if (liquid) {
    object.AddComponent<Liquid>();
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
void BuildMover(GameObject& parent, const ContentNode& node, const Placer& placer, int index,
                const AnimatorControllerLibrary& animations) {
  static const int OFFSET = Animator::StringToHash("Offset");
  const std::string animation = node.String("animation");
  std::shared_ptr<const AnimatorController> controller = animations.Find(animation);
  if (!controller) node.Fail("animation", "names no animation of the animation files: " + animation);
  const AnimatorController::Parameter* offset = controller->FindParameter(OFFSET);
  if (!offset || offset->type != AnimatorController::ParameterType::Float)
    node.Fail("animation", "names an animation without the float parameter \"Offset\" that animationOffset sets: " + animation);
  const std::string trigger = node.String("trigger", "");
  if (!trigger.empty()) {
    const AnimatorController::Parameter* p = controller->FindParameter(Animator::StringToHash(trigger));
    if (!p || p->type != AnimatorController::ParameterType::Trigger)
      node.Fail("trigger", "names no trigger of the animation " + animation + ": " + trigger);
  }
  GameObject& object = Child(parent, "Mover" + std::to_string(index));
  placer.Place(object.transform(), node);
  ObstacleAnimator& animator = object.AddComponent<ObstacleAnimator>();
  animator.animationOffset = node.Float("animationOffset", 0.0f);
  animator.playTriggerWhenNear = trigger;
  animator.triggerDistance = node.Float("triggerDistance", 50.0f);
  GameObject& model = Child(object, "Model");
  const Vec3 size = node.Vector3("size", Vec3(10.0f, 6.0f, 2.0f));
  model.transform().SetLocalScale(size);
  // Before the body: the body is made where the clip's first pose puts the model.
  model.AddComponent<AnimatorComponent>(std::move(controller), AnimatorComponent::UpdateMode::AnimatePhysics);
  Rigidbody& body = model.AddComponent<Rigidbody>();
  body.SetKinematic(true);
  body.SetUseGravity(false);
  GameObject& look = Child(model, "Look");
  look.AddComponent<PropSkin>();
  AddRenderer(look, MeshOf(node, "Box", Vec4(0.8f, 0.2f, 0.25f, 1.0f)));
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
  for (const AnimatorController::State& state : model.GetComponent<AnimatorComponent>()->controller()->states())
    for (const AnimationClip::Key<Vec3>& key : state.clip.positionKeys()) {
      low = keyed ? glm::min(low, key.value) : key.value;
      high = keyed ? glm::max(high, key.value) : key.value;
      keyed = true;
    }
  GameObject& sweep = Child(object, "Sweep");
  sweep.transform().SetLocalPosition(Vec3(0.5f * (low.x + high.x), 0.0f, 0.5f * (low.z + high.z)));
  sweep.transform().SetLocalScale(Vec3(size.x + high.x - low.x, size.y, size.z + high.z - low.z));
  Obstacle& span = sweep.AddComponent<Obstacle>();
  span.avoidanceRadius = node.Float("avoidanceRadius", 0.5f * sweep.transform().localScale.x + 5.0f);
}

void BuildCoin(GameObject& parent, const Vec3& at, const Placer& placer, const ContentNode& owner, int index,
               const ItemModels& items) {
  GameObject& object = Child(parent, "Coin" + std::to_string(index));
  nlohmann::json point = {{"at", {at.x, at.y, at.z}}};
  placer.Place(object.transform(), ContentNode(owner.file(), point, owner.path()));
  items.DressCoin(object);
}

// One section of a content: its props, ramps, coins, spawners and surfaces.
void BuildSection(GameObject& root, const ContentNode& node, const Placer& placer, const AnimatorControllerLibrary& animations,
                  const ItemModels& items) {
  int index = 0;
  for (const ContentNode& prop : node.Items("props")) BuildProp(root, prop, placer, index++);
  index = 0;
  for (const ContentNode& ramp : node.Items("ramps")) BuildRamp(root, ramp, placer, index++);
  index = 0;
  for (const ContentNode& pad : node.Items("speedPads")) BuildSurfacePad(root, pad, placer, index++, false);
  index = 0;
  for (const ContentNode& pool : node.Items("liquids")) BuildSurfacePad(root, pool, placer, index++, true);
  index = 0;
  for (const ContentNode& mover : node.Items("movers")) BuildMover(root, mover, placer, index++, animations);
  int coin = 0;
  for (const ContentNode& line : node.Items("coinLines")) {
    const Vec3 from = line.Vector3("from");
    const Vec3 to = line.Vector3("to", from);
    const int count = line.Int("count", 1);
    // A line longer than any piece's coins would only stall the level's build.
    if (count < 1 || count > MAX_COIN_LINE_COUNT)
      line.Fail("count", "should be from 1 to " + std::to_string(MAX_COIN_LINE_COUNT));
    for (int i = 0; i < count; ++i) {
      const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
      BuildCoin(root, from + (to - from) * t, placer, line, coin++, items);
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
      BuildSection(Child(group, "Choice" + std::to_string(i)), choices[i], placer, animations, items);
    }
  }
  index = 0;
  for (const ContentNode& spawner : node.Items("spawners")) {
    GameObject& object = Child(root, "Spawner" + std::to_string(index++));
    placer.Place(object.transform(), spawner);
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
  TrackPieceContent::LaneLayout layout = TrackPieceContentTypes::AllLanes(fallback);
  if (!node.Has(key)) return layout;
  const std::vector<std::string> names = node.Strings(key);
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
    default: return Shape::WidePipe;
  }
}

std::vector<Template> LoadContentFile(const std::string& relative, const TrackPieceLibrary& pieces,
                                      const AnimatorControllerLibrary& animations, const ItemModels& items) {
  const std::string file = "content/" + relative;
  const nlohmann::json json = ContentNode::LoadFile(relative);
  const ContentNode root(file, json);
  std::vector<Template> out;
  for (const ContentNode& entry : root.Items("Items")) out.push_back(TrackContent::BuildContent(entry, pieces, &animations, &items));
  return out;
}

TrackPieceContent* ContentOf(const Template& t) { return t.root().GetComponent<TrackPieceContent>(); }

TrackPieceContent* FindIn(const std::vector<Template>& list, const std::string& name) {
  for (const Template& t : list)
    if (t.name() == name) return ContentOf(t);
  return nullptr;
}

std::vector<ContentSet> ReadSets(const ContentNode& root, const char* key, const std::vector<Template>& library) {
  std::vector<ContentSet> sets;
  for (const ContentNode& entry : root.Items(key)) {
    std::vector<TrackPieceContent*> contents;
    for (const std::string& name : entry.Strings("contents")) {
      TrackPieceContent* content = FindIn(library, name);
      if (!content) entry.Fail("contents", "names no content of the library: " + name);
      contents.push_back(content);
    }
    ContentSet set;
    set.Initialize(entry.Int("availableFromLevel"), entry.Bool("useInRandomizedList", true), std::move(contents));
    sets.push_back(std::move(set));
  }
  return sets;
}

// What a skin breaks into ("pieces": {"grid": [x, y, z], "shrink": 0.9, "mass": 0.2,
// "impacts": [feedback sets of each piece]}).
void ReadBreakPieces(const ContentNode& pieces, PropSkin& skin) {
  const Vec3 grid = pieces.Vector3("grid");
  const int nx = static_cast<int>(grid.x), ny = static_cast<int>(grid.y), nz = static_cast<int>(grid.z);
  if (nx < 1 || ny < 1 || nz < 1 || nx * ny * nz < 2 || nx * ny * nz > PropSkin::MAX_BREAK_PIECES ||
      grid != Vec3(static_cast<float>(nx), static_cast<float>(ny), static_cast<float>(nz)))
    pieces.Fail("grid", "should give whole counts across, up and along, 2 to " +
                            std::to_string(PropSkin::MAX_BREAK_PIECES) + " pieces in all");
  skin.breakPieces.across = nx;
  skin.breakPieces.up = ny;
  skin.breakPieces.along = nz;
  skin.breakPieces.shrink = pieces.Float("shrink", skin.breakPieces.shrink);
  if (!(skin.breakPieces.shrink > 0.0f && skin.breakPieces.shrink <= 1.0f))
    pieces.Fail("shrink", "should be above 0 and at most 1");
  skin.breakPieces.mass = pieces.Float("mass", skin.breakPieces.mass);
  if (!(skin.breakPieces.mass > 0.0f)) pieces.Fail("mass", "should be above 0");
  skin.breakPieces.impacts = ImpactFeedbackContent::ReadSets(pieces, "impacts");
}

// One model per prop type, each under the type's name with a lower-case first letter ("box",
// "roadBlocker") and made of primitive parts at the prop's unit size (the prop's own size
// scales it). A skin may name its own "impactSound" and "breakSound" groups and give the
// "impacts" of a loose prop wearing it. `Unique` has no field: such a prop only ever wears
// its own look.
Environment::PropGraphics ReadPropGraphics(const ContentNode& props, const std::string& prefix,
                                           std::vector<Template>& templates) {
  Environment::PropGraphics graphics;
  if (!props.value().is_object()) props.Fail("", "should be an object of prop skins by prop type");
  for (auto it = props.value().begin(); it != props.value().end(); ++it) {
    const std::string field = it.key();
    std::string typeName = field;
    if (!typeName.empty()) typeName[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(typeName[0])));
    Prop::PropType type = Prop::PropType::Unique;
    if (field.empty() || field[0] != std::tolower(static_cast<unsigned char>(field[0])) ||
        !Prop::PropTypeFromName(typeName, type) || type == Prop::PropType::Unique)
      props.Fail(field.c_str(), "names no prop type with a skin (box, barrel, roadBlocker, cone, ...)");
    const ContentNode skin = props.Child(field.c_str());
    const MeshPtr mesh = BuildPartsMesh(skin);
    templates.push_back(Template::Build(prefix + typeName, [&](GameObject& object) {
      AddRenderer(object, mesh);
      PropSkin& look = object.AddComponent<PropSkin>();
      if (skin.Has("impactSound")) look.impactSoundName = ImpactFeedbackContent::ReadSoundName(skin, "impactSound");
      if (skin.Has("breakSound")) look.breakSoundName = ImpactFeedbackContent::ReadSoundName(skin, "breakSound");
      look.looseImpacts = ImpactFeedbackContent::ReadSets(skin, "impacts");
      if (skin.Has("pieces")) {
        ReadBreakPieces(skin.Child("pieces"), look);
        look.BuildBreakPieces();
      }
    }));
    graphics.skins[type] = templates.back().root().GetComponent<PropSkin>();
  }
  return graphics;
}

// One texture per file, however many variations name it, so the device uploads it once.
TexturePtr SkyTexture(const std::string& path) {
  static std::map<std::string, TexturePtr> loaded;
  TexturePtr& texture = loaded[path];
  if (!texture) texture = Texture::FromFile(path);
  return texture;
}

std::unique_ptr<Environment> LoadEnvironment(const std::string& relative, const TrackPieceLibrary& pieces,
                                             std::vector<Template>& decorationTemplates) {
  const std::string file = "content/" + relative;
  const nlohmann::json json = ContentNode::LoadFile(relative);
  const ContentNode root(file, json);
  auto environment = std::make_unique<Environment>();
  environment->name = root.String("name");
  for (const ContentNode& v : root.Items("variations")) {
    Environment::EnvironmentVariation variation;
    variation.Name = v.String("name");
    if (v.Has("skybox")) {
      const ContentNode sky = v.Child("skybox");
      if (sky.Has("texture")) variation.skybox.texture = SkyTexture(sky.File("texture", ".png"));
      variation.skybox.useSkyFading = sky.Bool("useSkyFading", true);
      variation.skybox.topColor = sky.Color("topColor", Skybox{}.topColor);
      variation.skybox.bottomColor = sky.Color("bottomColor", Skybox{}.bottomColor);
      variation.skybox.fogStart = sky.Float("fogStart", 200.0f);
      variation.skybox.fogEnd = sky.Float("fogEnd", 300.0f);
    }
    if (v.Has("palette")) {
      variation.palette = std::make_shared<Material>(environment->name + "/" + variation.Name + "/Palette", "Scenery");
      variation.palette->color = v.Color("palette");
    }
    if (v.Has("trackColor")) {
      auto material = std::make_shared<Material>(environment->name + "/" + variation.Name + "/Track", "Scenery");
      material->color = v.Color("trackColor");
      // The same material on every shape; the skins themselves are the defaults.
      for (int s = 0; s < TrackPieceTypes::SHAPE_COUNT; ++s)
        if (pieces.shape(static_cast<Shape>(s)).present)
          variation.trackGeometrySkin.push_back({static_cast<Shape>(s), material, nullptr});
    }
    int decorationIndex = 0;
    const std::string prefix = environment->name + "/" + variation.Name + "/";
    for (const ContentNode& d : v.Items("environmentProps")) {
      MeshPtr shared = BuildPartsMesh(d);
      const bool constant = d.Bool("constantRotation", false);
      decorationTemplates.push_back(Template::Build(
          prefix + d.String("name") + std::to_string(decorationIndex++), [&](GameObject& object) {
            object.AddComponent<EnvironmentProp>().constantRotation = constant;
            AddRenderer(object, shared);
            object.GetComponent<MeshRenderer>()->isStatic = true;
          }));
      variation.environmentProps.push_back(decorationTemplates.back().root().GetComponent<EnvironmentProp>());
    }
    // Far scenery: hills, mesas, ice spikes; static, so the world batches each level's set.
    int backgroundIndex = 0;
    for (const ContentNode& b : v.Items("backgroundProps")) {
      MeshPtr shared = BuildPartsMesh(b);
      decorationTemplates.push_back(
          Template::Build(prefix + b.String("name") + std::to_string(backgroundIndex++), [&](GameObject& object) {
            AddRenderer(object, shared);
            object.GetComponent<MeshRenderer>()->isStatic = true;
          }));
      variation.backgroundProps.push_back(&decorationTemplates.back().root());
    }
    variation.minBackgroundPropCount = v.Int("minBackgroundPropCount", 2);
    variation.maxBackgroundPropCount = v.Int("maxBackgroundPropCount", 4);
    variation.environmentPropsPerSegment = v.Int("environmentPropsPerSegment", 3);
    variation.offsetFromStartPoint = v.Vector3("offsetFromStartPoint", Vec3(10.0f, 0.0f, 0.0f));
    variation.pawnInfoColor = v.Color("pawnInfoColor", Vec4(1.0f, 0.0f, 0.0f, 1.0f));
    variation.vignetteColor = v.Color("vignetteColor", Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    environment->environmentVariations.push_back(std::move(variation));
  }
  if (environment->environmentVariations.empty()) root.Fail("variations", "should hold at least one variation");
  if (root.Has("props")) environment->props = ReadPropGraphics(root.Child("props"), environment->name + "/Props/", decorationTemplates);
  return environment;
}

// Decoration templates stay alive for the process with the environments that list them.
std::vector<Template>& DecorationTemplates() {
  static std::vector<Template> templates;
  return templates;
}
}  // namespace

Template TrackContent::BuildContent(const ContentNode& node, const TrackPieceLibrary& pieces,
                                    const AnimatorControllerLibrary* animations, const ItemModels* items) {
  if (!animations) animations = &Get().animations;
  if (!items) items = &Get().items;
  const std::string name = node.String("name");
  const std::string typeName = node.String("type");
  const std::optional<ContentType> type = TrackPieceContentTypes::ContentTypeFromName(typeName);
  if (!type || *type == ContentType::None) node.Fail("type", "names no content type: " + typeName);
  Shape shape = ShapeForContent(*type);
  if (node.Has("shape")) {
    const std::optional<Shape> s = TrackPieceTypes::ShapeFromName(node.String("shape"));
    if (!s) node.Fail("shape", "names no track shape");
    shape = *s;
  }
  if (!pieces.shape(shape).present) node.Fail("type", "is laid out on a shape without a piece template");
  const Placer placer(pieces.shape(shape).line);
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
    BuildSection(root, node, placer, *animations, *items);
    const std::vector<ContentNode> variants = node.Items("variants");
    if (!variants.empty()) {
      GameObject& group = Child(root, "Variants");
      ObjectRandomizer& randomizer = group.AddComponent<ObjectRandomizer>();
      randomizer.activeObjectCount = node.Int("activeVariants", 1);
      for (size_t i = 0; i < variants.size(); ++i) BuildSection(Child(group, "Variant" + std::to_string(i)), variants[i], placer, *animations, *items);
    }
    const std::vector<ContentNode> keys = node.Items("keys");
    if (!keys.empty()) {
      GameObject& group = Child(root, "KeySpawners");
      int index = 0;
      for (const ContentNode& key : keys) {
        GameObject& object = Child(group, "Key" + std::to_string(index++));
        placer.Place(object.transform(), key);
        object.transform().SetLocalPosition(object.transform().localPosition +
                                            object.transform().localRotation * Vec3(0.0f, 3.0f, 0.0f));
        items->DressKey(object);
      }
    }
  });
}

// The racers' driving (racers.driving); the defaults where the content leaves a value out.
static Pawn::DriveTuning ReadDriveTuning(const ContentNode& racers) {
  Pawn::DriveTuning d;
  if (!racers.Has("driving")) return d;
  const ContentNode node = racers.Object("driving");
  node.RefuseUnknownKeys({"boostedThrottleShare", "boostedBrake", "groundSideGain", "airSideGain"}, "is not a driving value");
  d.boostedThrottleShare = node.Float("boostedThrottleShare", d.boostedThrottleShare);
  d.boostedBrake = node.Float("boostedBrake", d.boostedBrake);
  d.groundSideGain = node.Float("groundSideGain", d.groundSideGain);
  d.airSideGain = node.Float("airSideGain", d.airSideGain);
  if (d.boostedThrottleShare < 0.0f || d.boostedThrottleShare > 1.0f) node.Fail("boostedThrottleShare", "should be between 0 and 1");
  for (auto [key, value] : {std::pair{"boostedBrake", d.boostedBrake}, std::pair{"groundSideGain", d.groundSideGain},
                            std::pair{"airSideGain", d.airSideGain}})
    if (value < 0.0f) node.Fail(key, "should not be negative");
  return d;
}

const TrackContent& TrackContent::Get() {
  static const std::unique_ptr<TrackContent> content = [] {
    auto c = std::make_unique<TrackContent>();
    c->Load();
    return c;
  }();
  return *content;
}

void TrackContent::Load() {
  pieces = &TrackPieceLibrary::Get();
  const std::string registryFile = "content/track/registry.json";
  const nlohmann::json registryJson = ContentNode::LoadFile("track/registry.json");
  const ContentNode registry(registryFile, registryJson);

  // Animations first: the contents' moving obstacles name them.
  for (const std::string& file : registry.Strings("animationFiles"))
    animations.Merge(AnimatorControllerLibrary::LoadFile(ContentNode::ContentPath("anim/" + file), "content/anim/" + file));

  // Items next: the contents place coins and keys.
  items = ItemModels::Load(registry.Child("items"), animations, VertexColorMaterial());

  for (const std::string& file : registry.Strings("contentFiles")) {
    std::vector<Template> loaded = LoadContentFile("contents/" + file, *pieces, animations, items);
    contents.insert(contents.end(), loaded.begin(), loaded.end());
  }
  for (const std::string& file : registry.Strings("finishLineContentFiles")) {
    std::vector<Template> loaded = LoadContentFile("contents/" + file, *pieces, animations, items);
    finishLineContents.insert(finishLineContents.end(), loaded.begin(), loaded.end());
  }
  for (const std::string& file : registry.Strings("tutorialContentFiles")) {
    std::vector<Template> loaded = LoadContentFile("contents/" + file, *pieces, animations, items);
    tutorialContents.insert(tutorialContents.end(), loaded.begin(), loaded.end());
  }
  std::vector<TrackPieceContent*> library;
  for (const Template& t : contents) library.push_back(ContentOf(t));
  allContent.Initialize(0, false, library);

  const std::string setsFile = "content/contents/sets.json";
  const nlohmann::json setsJson = ContentNode::LoadFile("contents/sets.json");
  const ContentNode sets(setsFile, setsJson);
  trackPieceContentSets = ReadSets(sets, "normal", contents);
  bonusLevelContentSets = ReadSets(sets, "bonus", contents);
  finishLineContentSets = ReadSets(sets, "finishLine", finishLineContents);

  const std::string tutorialFile = "content/track/tutorials.json";
  const nlohmann::json tutorialJson = ContentNode::LoadFile("track/tutorials.json");
  const ContentNode tutorials(tutorialFile, tutorialJson);
  for (const ContentNode& entry : tutorials.Items("Items")) {
    Level level;
    level.name = entry.String("name");
    for (const ContentNode& piece : entry.Items("trackPieces")) {
      Level::ManualTrackPiece manual;
      const std::optional<Shape> shape = TrackPieceTypes::ShapeFromName(piece.String("shape"));
      if (!shape) piece.Fail("shape", "names no track shape");
      manual.shape = *shape;
      manual.enableRoof = piece.Bool("enableRoof", false);
      if (piece.Has("content")) {
        const std::string name = piece.String("content");
        manual.content = FindIn(tutorialContents, name);
        if (!manual.content) manual.content = FindIn(contents, name);
        if (!manual.content) piece.Fail("content", "names no content: " + name);
      }
      level.trackPieces.push_back(manual);
    }
    if (level.trackPieces.size() < 2) entry.Fail("trackPieces", "should hold a start and a finish");
    tutorialLevels.push_back(std::move(level));
  }

  for (const std::string& file : registry.Strings("environments"))
    environments.push_back(LoadEnvironment("environments/" + file, *pieces, DecorationTemplates()));
  for (const std::string& file : registry.Strings("bonusEnvironments"))
    bonusEnvironments.push_back(LoadEnvironment("environments/" + file, *pieces, DecorationTemplates()));
  if (environments.empty()) registry.Fail("environments", "should list at least one environment");
  // The registry's prop skins for the types an environment leaves out.
  const std::string defaultPropsFile = "content/track/default_props.json";
  const nlohmann::json defaultPropsJson = ContentNode::LoadFile("track/default_props.json");
  defaultPropGraphics =
      ReadPropGraphics(ContentNode(defaultPropsFile, defaultPropsJson).Child("props"), "DefaultProps/", DecorationTemplates());
  userNames = registry.Strings("userNames");
  if (registry.Has("materials")) {
    const ContentNode materials = registry.Child("materials");
    whiteFlash = std::make_shared<Material>("WhiteFlash", "Unlit");
    whiteFlash->color = materials.Color("whiteFlash");
  }
  for (const std::string& name : registry.Strings("groundLayers")) {
    const std::optional<int> layer = TrackLayers::FromName(name);
    if (!layer) registry.Fail("groundLayers", "names no layer: " + name);
    groundLayers |= TrackLayers::Bit(*layer);
  }

  for (int s = 0; s < TrackPieceTypes::SHAPE_COUNT; ++s) {
    const Shape shape = static_cast<Shape>(s);
    if (pieces->shape(shape).present)
      defaultGeometrySkins.push_back({shape, pieces->trackMaterial(), pieces->SkinTemplate(shape)});
  }

  const ContentNode racers = registry.Child("racers");
  const Pawn::DriveTuning driveTuning = ReadDriveTuning(racers);
  auto racer = [&](const char* key, bool isOpponent, RacerControl control) {
    const ContentNode node = racers.Child(key);
    // The looks are the skins the pawn puts on as it starts; the template holds where they go.
    return Template::Build(isOpponent ? "Opponent" : "Player", [&](GameObject& object) {
      // Living pawns are kinematic: their colliders meet triggers and push what flies.
      Rigidbody& rigidbody = object.AddComponent<Rigidbody>();
      rigidbody.SetKinematic(true);
      rigidbody.SetUseGravity(false);
      object.AddComponent<SphereCollider>(Pawn::RADIUS).SetCenter(Vec3(0.0f, Pawn::RADIUS, 0.0f));
      Pawn* pawn = nullptr;
      if (control == RacerControl::Plain) {
        RidePawn& ride = object.AddComponent<RidePawn>();
        ride.actsAsOpponent = isOpponent;
        ride.actsAsPlayer = !isOpponent;
        pawn = &ride;
      } else if (isOpponent) {
        pawn = &object.AddComponent<Opponent>();
      } else {
        pawn = &object.AddComponent<Player>();
      }
      pawn->driveTuning = driveTuning;
      GameObject& graphics = Child(object, "Graphics");
      Child(object, RacerModel::INFO_POINT_NAME).transform().SetLocalPosition(Vec3(0.0f, 1.5f, 0.0f));
      if (isOpponent && node.Has("label")) RacerModel::BuildPlaceLabel(graphics, node.Child("label"));
      RacerModel::BuildEffects(object, racers.Child("effects"), !isOpponent);
    });
  };
  player = racer("player", false, RacerControl::Game);
  opponent = racer("opponent", true, RacerControl::Game);
  plainPlayer = racer("player", false, RacerControl::Plain);
  plainOpponent = racer("opponent", true, RacerControl::Plain);
  crown = ItemModels::BuildCrown(registry.Child("crown"), animations, VertexColorMaterial());
}

void TrackContent::FillRegistry(ResourceManager& registry, RacerControl control) const {
  const bool plain = control == RacerControl::Plain;
  registry.templates.player = plain ? plainPlayer : player;
  registry.templates.opponent = plain ? plainOpponent : opponent;
  registry.templates.crownPawnReward = crown;
  registry.templates.coin = items.coin;
  registry.templates.key = items.key;
  registry.templates.powerUps = items.powerUps;
  registry.effects.coinCollect = items.coinCollect;
  registry.effects.coinLowGraphicsCollect = items.coinLowGraphicsCollect;
  registry.weapons.meleeRing = items.meleeRing;
  registry.environments.clear();
  for (const auto& e : environments) registry.environments.push_back(e.get());
  registry.bonusEnvironments.clear();
  for (const auto& e : bonusEnvironments) registry.bonusEnvironments.push_back(e.get());
  registry.defaultTrackPieces.clear();
  for (int s = 0; s < TrackPieceTypes::SHAPE_COUNT; ++s)
    if (const TrackPiece* piece = pieces->PieceTemplate(static_cast<Shape>(s))) registry.defaultTrackPieces.push_back(piece);
  registry.defaultGeometrySkins = defaultGeometrySkins;
  registry.defaultPropGraphics = defaultPropGraphics;
  registry.allContent = allContent;
  registry.levels.tutorialLevels = tutorialLevels;
  registry.bonusLevelContentSets = bonusLevelContentSets;
  registry.trackPieceContentSets = trackPieceContentSets;
  registry.finishLineContentSets = finishLineContentSets;
  registry.userNames = userNames;
  registry.materials.whiteFlash = whiteFlash;
}

}  // namespace velora
