/*
 * Turns the skin files into template objects and a catalogue that points at them. Load reads teams
 * and the riders' state machine first, since the characters are built with that state machine,
 * then characters and vehicles, and last the rewards, which name skins already in the catalogue.
 * The catalogue owns nothing: its pointers lead into the templates and teams of the same
 * SkinContent and last only as long as it does. Bad content is reported through Fail, and the code
 * after such a call counts on it not returning. Get keeps one shared copy, and CurrentSkins
 * chooses between it and the running level's registry.
 */
#include "game/racing/skins/skin_content.hpp"

#include <algorithm>
#include <string>

#include "engine/anim/animator_component.hpp"
#include "engine/anim/animator_controller_library.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/lod_group.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/shader_globals.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/storage/content_folder.hpp"
#include "engine/storage/content_node.hpp"
#include "game/core/the.hpp"
#include "game/racing/anim_event.hpp"
#include "game/racing/char_animator.hpp"
#include "game/racing/googly_eye.hpp"
#include "game/racing/pawn_skeleton.hpp"
#include "game/racing/wheel.hpp"
#include "game/racing/skins/char_skin.hpp"
#include "game/racing/skins/currency_inventory_item.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "game/racing/skins/skin_model.hpp"
#include "game/track/resource_manager.hpp"

namespace velora {
namespace {

using Item = InventoryItem;

// Reads an enumeration by the names of its values, in value order.
template <class E, size_t N>
E EnumOf(const ContentNode& node, const char* key, const char* const (&names)[N], E fallback) {
  // Only an absent key gives the fallback; a key with an unknown name is an error, so a
  // misspelling in the content does not pass for the default.
  if (!node.Has(key)) return fallback;
  const std::string value = node.String(key);
  // The index of the matching name becomes the value: "Z" is at index 2 of AXES and gives
  // FlipAxis::Z, which is 2.
  for (size_t i = 0; i < N; ++i)
    if (value == names[i]) return static_cast<E>(i);
  std::string all;
  for (size_t i = 0; i < N; ++i) all += (i ? ", " : "") + std::string(names[i]);
  node.Fail(key, "should be one of " + all + " (is \"" + value + "\")");
}

// These lists must keep the order of their enumerations, whose values count up from 0, because
// EnumOf casts the index. Swapping two names, or adding one in the middle, would give items the
// wrong value without any error.
constexpr const char* COLLECTIONS[] = {"Classic", "Wacky", "Special", "Skateboards", "Beach",
                                       "Secret", "Vexonauts", "Hoverboards", "Segway", "Wheely"};
constexpr const char* CONDITIONS[] = {"Currency", "Ad", "Free"};
constexpr const char* UNLOCK_TYPES[] = {"AlwaysUnlocked", "AfterLevel", "AfterXpLevel"};
constexpr const char* CURRENCIES[] = {"Coins", "Gems"};
constexpr const char* CATEGORIES[] = {"Generic", "Kart", "Scooter", "Car", "Bike", "Military", "Board", "Wacky"};
constexpr const char* POSITIONS[] = {"Car", "Scooter", "CrossSitting", "Surfing", "SurfingLong", "Running", "Pumping"};
constexpr const char* AXES[] = {"X", "Y", "Z"};

// The shop side every item has: collection, unlock rule, price, secrecy, reward placement.
void ReadItem(const ContentNode& node, Item& item) {
  item.collectionType = EnumOf(node, "collection", COLLECTIONS, Item::CollectionType::Classic);
  item.unlockCondition = EnumOf(node, "unlockCondition", CONDITIONS, Item::UnlockConditionType::Currency);
  item.unlockType = EnumOf(node, "unlockType", UNLOCK_TYPES, Item::UnlockType::AlwaysUnlocked);
  item.currencyType = EnumOf(node, "currency", CURRENCIES, Currency::CurrencyType::Coins);
  item.price = node.Int("price", 100);
  // Zero is allowed. For an ad item that unlocks after a level the price is a number of levels, so
  // zero makes it available from the start.
  if (item.price < 0) node.Fail("price", "should not be negative");
  item.isSecret = node.Bool("isSecret", false);
  if (node.Has("rewardOrientation")) {
    // Each part falls back to the value the item already has, so a node that gives only a scale
    // keeps the default position and rotation.
    const ContentNode o = node.Child("rewardOrientation");
    item.levelCompleteScreenOrientation.position = o.Vector3("position", item.levelCompleteScreenOrientation.position);
    item.levelCompleteScreenOrientation.rotation = o.Vector3("rotation", item.levelCompleteScreenOrientation.rotation);
    item.levelCompleteScreenOrientation.scale = o.Float("scale", item.levelCompleteScreenOrientation.scale);
  }
}

// BindTeamColorRenderers checks the tag on the very object that holds the renderer, so a LowDetail
// child needs the mark as well as its parent.
void MarkTeamColor(GameObject& object) { object.tag = InventoryItem::TEAM_COLOR_TAG; }

// The vehicles' levels of detail ("levelsOfDetail": {"screenHeights": [finest, lower],
// "lowDetailMinPart": size} in the vehicles' file): the lower level leaves out the parts whose
// largest size is under `minPart`; under the last height the vehicle is not drawn.
struct VehicleDetail {
  // Finest level's height first, then the lower one's; empty when the file asks for no levels,
  // which is what on() tests.
  std::vector<float> screenHeights;
  float minPart = 0.0f;
  bool on() const { return !screenHeights.empty(); }
};

VehicleDetail ReadVehicleDetail(const ContentNode& file) {
  VehicleDetail detail;
  if (!file.Has("levelsOfDetail")) return detail;
  const ContentNode lod = file.Child("levelsOfDetail");
  for (const ContentNode& h : lod.Items("screenHeights")) detail.screenHeights.push_back(h.AsFloat());
  // The heights must fall strictly: 0.3 and 0.05 pass, while 0.05 and 0.3, or 0.2 twice, are
  // refused. A lower height of 0 is accepted.
  if (detail.screenHeights.size() != 2 || !(detail.screenHeights[0] > detail.screenHeights[1]) ||
      detail.screenHeights[1] < 0.0f)
    lod.Fail("screenHeights", "should give two falling fractions of the screen's height: the finest level's, the lower one's");
  detail.minPart = lod.Float("lowDetailMinPart");
  if (!(detail.minPart > 0.0f)) lod.Fail("lowDetailMinPart", "should be above 0");
  return detail;
}

// Whether a part of the list (absent: none) is small enough for the lower level to leave out.
bool HasPartUnder(const ContentNode& node, const char* key, float minPart) {
  if (!node.Has(key)) return false;
  for (const ContentNode& part : node.Items(key)) {
    // A part without a size counts as 1 on every side.
    const Vec3 size = part.Vector3("size", Vec3(1.0f));
    // The largest side decides, and it must be strictly smaller. With a minPart of 0.1, a rod of
    // 0.05 by 0.05 by 0.4 is kept, and a part whose largest side is exactly 0.1 is kept too.
    if (std::fmax(size.x, std::fmax(size.y, size.z)) < minPart) return true;
  }
  return false;
}

// `object`'s renderer (of the parts under `key`) becomes the finest level; a "LowDetail" child
// draws the parts the lower level keeps (the same mesh when none is dropped; nothing when every
// part is).
void AddLowerLevel(GameObject& object, const ContentNode& node, const char* key, float minPart, bool team,
                   const MaterialPtr& material) {
  // The object must already have its renderer, as it is used here without a check; callers add it
  // just before.
  MeshRenderer& fine = *object.GetComponent<MeshRenderer>();
  fine.lodLevel = 0;
  // When nothing would be dropped the fine mesh is used again for the lower level, which saves
  // building the same mesh a second time.
  const MeshPtr low = HasPartUnder(node, key, minPart) ? SkinModel::PartsMesh(node, key, true, minPart) : fine.mesh;
  if (!low) return;
  GameObject& lower = SkinModel::Child(object, "LowDetail");
  SkinModel::AddRenderer(lower, low, material);
  lower.GetComponent<MeshRenderer>()->lodLevel = 1;
  if (team) MarkTeamColor(lower);
}

// The vehicle's tree: CenterPivot > FlipPivot > body, wheels, seats and trail point, all given
// in the vehicle's own space, so that a flip turns the whole model about the flip pivot.
void BuildVehicle(GameObject& root, const ContentNode& node, const VehicleDetail& detail,
                  const MaterialPtr& material) {
  PawnSkin& skin = root.AddComponent<PawnSkin>();
  ReadItem(node, skin);
  skin.category = EnumOf(node, "category", CATEGORIES, PawnSkin::VehicleCategory::Generic);
  skin.characterPosition = EnumOf(node, "characterPosition", POSITIONS, PawnSkin::CharacterPositionType::Car);
  skin.engineLoop = node.String("engineLoop", "");
  skin.skidLoop = node.String("skidLoop", "");
  skin.allowFlipping = node.Bool("allowFlipping", true);
  skin.normalFlipAxis = EnumOf(node, "normalFlipAxis", AXES, PawnSkin::FlipAxis::X);
  skin.sideRampFlipAxis = EnumOf(node, "sideRampFlipAxis", AXES, PawnSkin::FlipAxis::X);
  skin.headInfoPoint = node.Bool("headInfoPoint", false);
  skin.infoPointOffset = node.Vector3("infoPointOffset", Vec3(0.0f, 1.5f, 0.0f));

  const Vec3 center = node.Vector3("centerPivot");
  // Without a flip pivot of its own the vehicle turns about its centre, and the offset between the
  // two pivots below is zero.
  const Vec3 flip = node.Vector3("flipPivot", center);
  GameObject& centerPivot = SkinModel::Child(root, PawnSkin::CENTER_PIVOT_NAME, center);
  // Child positions are relative to the parent, so each step takes away what the parent has
  // already added. With the centre at height 0.5 and the flip pivot at 0.3, the flip pivot sits at
  // -0.2 under the centre and the body at -0.3 under that: 0.5 - 0.2 - 0.3 = 0, the vehicle's own
  // origin. Wheels, seats and trail point subtract the flip pivot for the same reason.
  GameObject& flipPivot = SkinModel::Child(centerPivot, PawnSkin::FLIP_PIVOT_NAME, flip - center);
  // Levels only where the model has small parts worth dropping; the others draw one level.
  bool levels = detail.on() && (HasPartUnder(node, "parts", detail.minPart) || HasPartUnder(node, "teamParts", detail.minPart));
  // Settled for the whole vehicle before anything is built: one small part on a single wheel is
  // enough to give the body, the team parts and all wheels a lower level, so none of them lacks
  // one when the group switches.
  for (const ContentNode& w : node.Items("wheels")) levels = levels || (detail.on() && HasPartUnder(w, "parts", detail.minPart));
  GameObject& body = SkinModel::Child(flipPivot, "Body", -flip);
  const MeshPtr bodyMesh = SkinModel::PartsMesh(node, "parts");
  SkinModel::AddRenderer(body, bodyMesh, material);
  if (levels) AddLowerLevel(body, node, "parts", detail.minPart, false, material);
  // Team parts get a renderer of their own because SetTeamSkin replaces a renderer's whole
  // material. A vehicle without such parts gets no TeamBody.
  if (const MeshPtr team = SkinModel::PartsMesh(node, "teamParts", true)) {
    GameObject& teamObject = SkinModel::Child(flipPivot, "TeamBody", -flip);
    SkinModel::AddRenderer(teamObject, team, material);
    MarkTeamColor(teamObject);
    if (levels) AddLowerLevel(teamObject, node, "teamParts", detail.minPart, true, material);
  }
  SkinModel::Child(flipPivot, PawnSkin::TRAIL_POSITION_NAME, node.Vector3("trailPosition", center) - flip);

  int index = 0;
  for (const ContentNode& w : node.Items("wheels")) {
    GameObject& wheelObject = SkinModel::Child(flipPivot, "Wheel" + std::to_string(index++), w.Vector3("at") - flip);
    Wheel& wheel = wheelObject.AddComponent<Wheel>();
    wheel.turning = w.Bool("turning", false);
    wheel.skidding = w.Bool("skidding", false);
    wheel.spinMultiplier = w.Float("spinMultiplier", 1.0f);
    wheel.radius = w.Float("radius", 0.1f);
    // The mesh hangs on a child named for spinning, apart from the wheel object that holds the
    // position and the settings.
    GameObject& spin = SkinModel::Child(wheelObject, Wheel::SPIN_NAME);
    SkinModel::AddRenderer(spin, SkinModel::PartsMesh(w, "parts"), material);
    if (levels) AddLowerLevel(spin, w, "parts", detail.minPart, false, material);
    // Called once the spin child exists and the settings are in, so the wheel binds to a finished
    // tree.
    wheel.Bind();
  }
  const std::vector<ContentNode> seats = node.Items("seats");
  for (size_t i = 0; i < seats.size(); ++i) {
    const ContentNode& s = seats[i];
    // The number in the name must equal the holder's place in charSkinHolders, since BindParts
    // finds the seats of every copy that way.
    GameObject& seat = SkinModel::Child(flipPivot, PawnSkin::SEAT_NAME_PREFIX + std::to_string(i), s.Vector3("at") - flip);
    seat.transform().SetLocalRotation(math::Euler(0.0f, s.Float("yaw", 0.0f), 0.0f));
    seat.transform().SetLocalScale(Vec3(s.Float("scale", 1.0f)));
    skin.charSkinHolders.push_back({&seat.transform(), s.Float("animationOffset", 0.0f)});
  }
  if (levels) {
    // The group's size is the body's largest side: a long, low board is seen by its length.
    LodGroup& group = root.AddComponent<LodGroup>();
    group.screenRelativeHeights = detail.screenHeights;
    // Only the main body's mesh is measured, not team parts or wheels. A body of 0.6 by 0.2 by 1.8
    // gives a size of 1.8.
    const Vec3 extent = bodyMesh->bounds.size();
    group.size = std::fmax(extent.x, std::fmax(extent.y, extent.z));
  }
  // Comes last because it looks the pivots, trail point, wheels and seats up in the finished tree.
  skin.BindParts();
}

// One entry of the rig: `at` is measured from the parent bone, and an empty parent means the bone
// hangs directly on the model.
struct RigBone {
  std::string name;
  std::string parent;
  Vec3 at;
};

std::vector<RigBone> ReadBones(const ContentNode& rig, const char* key) {
  std::vector<RigBone> bones;
  for (const ContentNode& b : rig.Items(key)) bones.push_back({b.String("name"), b.String("parent", ""), b.Vector3("at")});
  return bones;
}

// The rider on the shared rig: one object per bone (each with the character's parts for it),
// the marker bones the game reads, a kinematic body with its collider off until the rider
// falls off, the skeleton and the animation state machine.
void BuildCharacter(GameObject& root, const ContentNode& node, const ContentNode& rig,
                    const std::shared_ptr<const AnimatorController>& controller, const MaterialPtr& material) {
  CharSkin& skin = root.AddComponent<CharSkin>();
  ReadItem(node, skin);
  Rigidbody& body = root.AddComponent<Rigidbody>();
  body.SetKinematic(true);
  body.SetUseGravity(false);
  const float radius = rig.Float("colliderRadius");
  const float height = rig.Float("colliderHeight");
  CapsuleCollider& collider = root.AddComponent<CapsuleCollider>(radius, height);
  // Raises the capsule by half its height, so that it stands on the root's origin instead of being
  // centred on it: a height of 1.6 puts the centre at 0.8.
  collider.SetCenter(Vec3(0.0f, 0.5f * height, 0.0f));
  collider.SetEnabled(false);

  // The model sits under a scaled holder so that a character's size never changes the seat's.
  GameObject& model = SkinModel::Child(root, "Model");
  // The collider is on the root, outside this holder, so it keeps the rig's size whatever the
  // character's scale.
  model.transform().SetLocalScale(Vec3(node.Float("scale", 1.0f)));
  const std::string teamBone = rig.String("teamBone");
  // The character's "bones" maps bone names to the parts drawn on them; the rig's "bones", read
  // further down, gives the joints themselves.
  const ContentNode parts = node.Child("bones");
  // The model is entered under the empty name, so that a bone without a parent finds it like any
  // other parent.
  std::vector<std::pair<std::string, GameObject*>> made{{"", &model}};
  auto find = [&](const std::string& name) -> GameObject* {
    for (auto& [n, object] : made)
      if (n == name) return object;
    return nullptr;
  };
  auto place = [&](const RigBone& bone) -> GameObject& {
    GameObject* parent = find(bone.parent);
    // Parents are looked up among the bones placed so far, so the rig must list every parent
    // before its children.
    if (!parent) rig.Fail("bones", "bone \"" + bone.name + "\" names a parent that comes later or not at all: " + bone.parent);
    GameObject& object = SkinModel::Child(*parent, bone.name, bone.at);
    made.emplace_back(bone.name, &object);
    return object;
  };
  // Levels of detail ("levelsOfDetail": {"screenHeights": [finest, lower], "lowDetailMinPart":
  // size}): the lower level of each bone leaves out the small parts, and the eyes; under the
  // last height the rider is not drawn.
  const bool detailLevels = rig.Has("levelsOfDetail");
  // Without levels this is just the rig, to give the variable something to hold; it is read only
  // when detailLevels is set.
  const ContentNode lod = detailLevels ? rig.Child("levelsOfDetail") : rig;
  const float lowMinPart = detailLevels ? lod.Float("lowDetailMinPart") : 0.0f;
  for (const RigBone& bone : ReadBones(rig, "bones")) {
    GameObject& object = place(bone);
    // A bone without parts has still been placed above, since other bones and markers may hang
    // from it.
    if (!parts.Has(bone.name.c_str())) continue;
    SkinModel::AddRenderer(object, SkinModel::PartsMesh(parts, bone.name.c_str()), material);
    if (bone.name == teamBone) MarkTeamColor(object);
    if (!detailLevels) continue;
    object.GetComponent<MeshRenderer>()->lodLevel = 0;
    // A bone whose parts are all too small gets no LowDetail child and so vanishes at the lower
    // level.
    if (const MeshPtr low = SkinModel::PartsMesh(parts, bone.name.c_str(), false, lowMinPart)) {
      GameObject& lower = SkinModel::Child(object, "LowDetail");
      SkinModel::AddRenderer(lower, low, material);
      lower.GetComponent<MeshRenderer>()->lodLevel = 1;
      if (bone.name == teamBone) MarkTeamColor(lower);
    }
  }
  if (detailLevels) {
    LodGroup& group = model.AddComponent<LodGroup>();
    for (const ContentNode& h : lod.Items("screenHeights")) group.screenRelativeHeights.push_back(h.AsFloat());
    if (group.screenRelativeHeights.size() != 2 || !(group.screenRelativeHeights[0] > group.screenRelativeHeights[1]) ||
        group.screenRelativeHeights[1] < 0.0f)
      lod.Fail("screenHeights", "should give two falling fractions of the screen's height: the finest level's, the lower one's");
    if (!(lowMinPart > 0.0f)) lod.Fail("lowDetailMinPart", "should be above 0");
    // The collider's height serves as the size for all characters, before the model's own scale.
    group.size = height;
  }
  // Markers go through the same lookup as bones, so they can hang from any bone, and the check
  // below finds a required name in either list.
  for (const RigBone& marker : ReadBones(rig, "markers")) place(marker);
  for (const std::string required : {"head", "headCenter", "handL", "handR"})
    if (!find(required)) rig.Fail("bones", "the rig needs a bone named " + required);

  for (const ContentNode& e : node.Items("googlyEyes")) {
    GameObject* bone = find(e.String("bone", "head"));
    if (!bone) e.Fail("bone", "names no bone of the rig");
    // The eye's plane faces the bone's forward; the pupil rolls within 0.4 of its centre, so
    // the space is scaled to make that the white's rim less the pupil.
    const float white = e.Float("radius");
    GameObject& space = SkinModel::Child(*bone, "EyeSpace", e.Vector3("at"));
    // Worked through for a white of radius 0.06: the scale is 0.1, so the pupil's range of 0.4
    // becomes 0.04, which leaves 0.02 to the rim for the pupil itself.
    space.transform().SetLocalScale(Vec3(white / 0.6f));
    GameObject& pupil = SkinModel::Child(space, "Pupil", Vec3(0.0f, 0.0f, 0.05f));
    pupil.transform().SetLocalScale(Vec3(0.45f, 0.45f, 0.2f));
    SkinModel::AddRenderer(pupil, SkinModel::PartsMesh(rig, "pupilParts"), material);
    // The pupil belongs to the finest level only and has no lower counterpart, which is how the
    // eyes disappear at a distance.
    if (detailLevels) pupil.GetComponent<MeshRenderer>()->lodLevel = 0;
    GooglyEye& eye = space.AddComponent<GooglyEye>();
    eye.eye = &pupil.transform();
    eye.space = &space.transform();
  }

  root.AddComponent<PawnSkeleton>();
  // Without a state machine the rider has no animator, and CharSkin's setters then do nothing.
  // Load refuses content that lacks one, so its riders do get it.
  if (controller) root.AddComponent<AnimatorComponent>(controller);
  root.AddComponent<CharAnimator>();
  // The cheer's confetti, thrown up when a win clip says so.
  if (rig.Has("confetti")) {
    const ContentNode c = rig.Child("confetti");
    GameObject& burst = SkinModel::Child(root, AnimEvent::PARTICLES_01_NAME, c.Vector3("at"));
    burst.transform().SetLocalRotation(math::Euler(-90.0f, 0.0f, 0.0f));
    ParticleSystem& ps = burst.AddComponent<ParticleSystem>();
    // Neither starting by itself nor looping, the burst waits until it is played and then runs
    // once.
    ps.main.playOnAwake = false;
    ps.main.loop = false;
    ps.main.duration = 0.2f;
    ps.main.startLifetime = c.Float("lifetime");
    ps.main.startSpeed = c.Float("speed");
    ps.main.startSize = c.Float("size");
    ps.main.startColor = c.Color("color");
    ps.main.gravityModifier = c.Float("gravity");
    ps.main.simulationSpace = ParticleSystem::SimulationSpace::World;
    // The limit equals the size of the single burst below, so the whole burst fits; with a rate of
    // 0 nothing else is emitted.
    ps.main.maxParticles = c.Int("count");
    ps.emission.rateOverTime = 0.0f;
    ps.emission.bursts.push_back({0.0f, c.Int("count")});
    ps.shape.angle = 35.0f;
    ps.colorOverLifetime.enabled = true;
    ps.colorOverLifetime.end = c.Color("endColor");
    // This material belongs to the confetti alone and, inside this block, hides the parameter of
    // the same name.
    auto material = std::make_shared<Material>("Confetti", "Particle");
    material->renderQueue = 3000;
    material->SetFloat(ShaderGlobals::CULL, 0.0f);
    ps.material = material;
    root.AddComponent<AnimEvent>().particles01 = &ps;
  }
}

}  // namespace

namespace {
// Not destroyed at exit (only by Release): pawns and the statics its templates were made with
// may outlive it.
SkinContent* shared = nullptr;
}  // namespace

const SkinContent& SkinContent::Get() {
  // If reading throws, shared stays null and the next call tries again from the start.
  if (!shared) shared = Read().release();
  return *shared;
}

void SkinContent::Release() {
  // Every pointer taken from the shared catalogue is dead after this, so its users must be gone or
  // done with it. A later Get reads the content anew.
  delete shared;
  shared = nullptr;
}

std::unique_ptr<SkinContent> SkinContent::Read() { return Read(ContentFolder::Get()); }

// Each call gives a separate set of templates that belongs to the caller, independent of the
// shared one.
std::unique_ptr<SkinContent> SkinContent::Read(const std::string& folder) {
  auto loaded = std::make_unique<SkinContent>();
  loaded->Load(folder);
  return loaded;
}

const SkinCatalog& SkinContent::CatalogOrEmpty() {
  static const SkinCatalog empty;
  // A failed read is tried again at every call, so without this flag the same error would fill the
  // log. Exceptions other than ContentError go on to the caller.
  static bool reported = false;
  try {
    return Get().catalog;
  } catch (const ContentError& error) {
    if (!reported) Log::Error(error.what());
    reported = true;
    return empty;
  }
}

const SkinCatalog& CurrentSkins::Get() {
  // The vehicle list alone decides: a registry without vehicle skins is passed over even if it
  // holds character skins.
  if (The::resources && !The::resources->skins.allSkins.empty()) return The::resources->skins;
  return SkinContent::CatalogOrEmpty();
}

void SkinContent::Load(const std::string& folder) {
  // Made first because all the models built below share it.
  vertexColor = std::make_shared<Material>("SkinVertexColor", "Scenery");
  // The name used in error messages, kept apart from the folder the file is really read from; the
  // other files are handled alike.
  const std::string teamsFile = "content/skins/teams.json";
  const nlohmann::json teamsJson = ContentNode::LoadFile(folder, "skins/teams.json");
  for (const ContentNode& t : ContentNode(teamsFile, teamsJson).Items("Items")) {
    auto team = std::make_unique<TeamSkin>();
    team->name = t.String("name");
    team->color = t.Color("color");
    auto material = std::make_shared<Material>("Team" + team->name, "Scenery");
    material->color = team->color;
    team->material = material;
    const ContentNode gradient = t.Child("trailGradient");
    team->trailGradient.start = gradient.Color("start");
    team->trailGradient.end = gradient.Color("end");
    teams.push_back(std::move(team));
  }
  // An empty list is refused here, and likewise for characters and vehicles, so whoever gets a
  // loaded catalogue can count on one of each.
  if (teams.empty()) ContentNode(teamsFile, teamsJson).Fail("Items", "should hold at least one team");

  const std::string animFile = "content/anim/rider.json";
  riderController = AnimatorControllerLibrary::LoadFile(folder + "/anim/rider.json", animFile).Find("Rider");
  if (!riderController) throw ContentError(animFile + ": holds no state machine named Rider");

  const std::string charactersFile = "content/skins/characters.json";
  const nlohmann::json charactersJson = ContentNode::LoadFile(folder, "skins/characters.json");
  const ContentNode charactersRoot(charactersFile, charactersJson);
  // One rig serves all characters; their own entries add parts, scale and eyes.
  const ContentNode rig = charactersRoot.Child("rig");
  for (const ContentNode& c : charactersRoot.Items("Items"))
    characters.push_back(Template::Build(c.String("name"), [&](GameObject& root) { BuildCharacter(root, c, rig, riderController, vertexColor); }));
  if (characters.empty()) charactersRoot.Fail("Items", "should hold at least one character skin");

  const std::string vehiclesFile = "content/skins/vehicles.json";
  const nlohmann::json vehiclesJson = ContentNode::LoadFile(folder, "skins/vehicles.json");
  const ContentNode vehiclesRoot(vehiclesFile, vehiclesJson);
  const VehicleDetail vehicleDetail = ReadVehicleDetail(vehiclesRoot);
  for (const ContentNode& v : vehiclesRoot.Items("Items"))
    vehicles.push_back(Template::Build(v.String("name"), [&](GameObject& root) { BuildVehicle(root, v, vehicleDetail, vertexColor); }));
  if (vehicles.empty()) vehiclesRoot.Fail("Items", "should hold at least one vehicle skin");

  // Filled once both template lists are complete, in the order of the files, which is also the
  // order the lookups by name go through.
  for (const Template& t : vehicles) catalog.allSkins.push_back(t.root().GetComponent<PawnSkin>());
  for (const Template& t : characters) catalog.allCharSkins.push_back(t.root().GetComponent<CharSkin>());
  for (const auto& team : teams) catalog.teamSkins.push_back(team.get());
  // Names identify items in lookups and in the save, so a second item of the same name could never
  // be found. Each kind is checked by itself: a vehicle and a character may share a name.
  auto unique = [](const auto& list, const ContentNode& root) {
    for (size_t i = 0; i < list.size(); ++i)
      for (size_t j = 0; j < i; ++j)
        if (list[i]->itemName() == list[j]->itemName()) root.Fail("Items", "names \"" + list[i]->itemName() + "\" twice");
  };
  unique(catalog.allSkins, vehiclesRoot);
  unique(catalog.allCharSkins, charactersRoot);

  const std::string rewardsFile = "content/skins/rewards.json";
  const nlohmann::json rewardsJson = ContentNode::LoadFile(folder, "skins/rewards.json");
  const ContentNode rewards(rewardsFile, rewardsJson);
  for (const std::string& name : rewards.Strings("rewardItems")) {
    // Vehicles are searched first and characters second, without stopping at a match, so a name
    // both kinds use means the character.
    const InventoryItem* item = nullptr;
    for (const PawnSkin* s : catalog.allSkins)
      if (s->itemName() == name) item = s;
    for (const CharSkin* s : catalog.allCharSkins)
      if (s->itemName() == name) item = s;
    if (!item) rewards.Fail("rewardItems", "names no vehicle or character skin: " + name);
    catalog.rewardItems.push_back(item);
  }
  const ContentNode chest = rewards.Child("gemChest");
  // The chest takes the same shop settings as a skin but has only a single body, with no levels of
  // detail or team parts.
  gemChest = Template::Build(chest.String("name"), [&](GameObject& root) {
    ReadItem(chest, root.AddComponent<CurrencyInventoryItem>());
    SkinModel::AddRenderer(SkinModel::Child(root, "Body"), SkinModel::PartsMesh(chest, "parts"), vertexColor);
  });
  catalog.gemChest = gemChest.root().GetComponent<CurrencyInventoryItem>();
}

// Copies the lists of pointers, not the templates, so this SkinContent must outlive the registry's
// use of them.
void SkinContent::FillRegistry(ResourceManager& registry) const { registry.skins = catalog; }

}  // namespace velora
