/*
 * Gives a prop its visible model and handles its knocks, throws and single smash. SetupSkin copies
 * a model for the prop's type and passes that model's impact feedback to a loose body. Collisions
 * go through OnContactBegin, which plays the impact and, for a thrown prop, hurts what it hit and
 * starts a countdown to Break. The broken flag and the one break timer keep repeated contacts from
 * smashing the prop twice or restarting the countdown.
 */
#include "game/items/prop.hpp"

#include "engine/anim/animator.hpp"
#include "engine/anim/animator_component.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_search.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/game_logic_links.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/items/extended_rigidbody.hpp"
#include "game/items/prop_skin.hpp"
#include "game/track/environment.hpp"
#include "game/track/pawn_view.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/surface.hpp"
#include "game/track/track.hpp"
#include "game/track/track_piece.hpp"

namespace velora {

namespace {
struct PropTypeName {
  const char* name;
  Prop::PropType type;
};
constexpr PropTypeName PROP_TYPE_NAMES[] = {
    {"Unique", Prop::PropType::Unique}, {"Box", Prop::PropType::Box}, {"Barrel", Prop::PropType::Barrel},
    {"RoadBlocker", Prop::PropType::RoadBlocker}, {"Pole", Prop::PropType::Pole}, {"Cone", Prop::PropType::Cone},
    {"RotatingWallOutline", Prop::PropType::RotatingWallOutline}, {"Water", Prop::PropType::Water},
    {"RotatingWall", Prop::PropType::RotatingWall}, {"CrossWall", Prop::PropType::CrossWall},
    {"BlockSide", Prop::PropType::BlockSide}, {"BlockCenter", Prop::PropType::BlockCenter},
    {"BlockSideSpeed", Prop::PropType::BlockSideSpeed}, {"BlockCenterSpeed", Prop::PropType::BlockCenterSpeed},
    {"TrackPieceCenter", Prop::PropType::TrackPieceCenter}, {"TrackPieceSide1", Prop::PropType::TrackPieceSide1},
    {"TrackPieceSide2", Prop::PropType::TrackPieceSide2}, {"BlockSideWedge", Prop::PropType::BlockSideWedge},
    {"BlockCenterWedge", Prop::PropType::BlockCenterWedge}, {"BlockDoubleWedge", Prop::PropType::BlockDoubleWedge},
    {"SpiralTrack", Prop::PropType::SpiralTrack}, {"SpiralTrackSpeed", Prop::PropType::SpiralTrackSpeed},
    {"RollingWall", Prop::PropType::RollingWall}, {"MovingWall", Prop::PropType::MovingWall},
    {"QuarterWall", Prop::PropType::QuarterWall}, {"SwingingBall", Prop::PropType::SwingingBall},
    {"RampMidPipeBasic", Prop::PropType::RampMidPipeBasic}, {"RampSidePipeBasic", Prop::PropType::RampSidePipeBasic},
    {"RampMidSidePipeBasic", Prop::PropType::RampMidSidePipeBasic},
    {"RampFullPipeBasic", Prop::PropType::RampFullPipeBasic}, {"RampMidPipe", Prop::PropType::RampMidPipe},
    {"RampSidePipe", Prop::PropType::RampSidePipe}, {"RampMidSidePipe", Prop::PropType::RampMidSidePipe},
    {"RampFullPipe", Prop::PropType::RampFullPipe},
};
}  // namespace

// Matches the exact, case-sensitive type name by a linear search. On failure `out` is left
// untouched, so callers must check the result before using it.
bool Prop::PropTypeFromName(std::string_view name, PropType& out) {
  for (const PropTypeName& entry : PROP_TYPE_NAMES)
    if (name == entry.name) {
      out = entry.type;
      return true;
    }
  return false;
}

void JumpRamp::Bind() { jumpPoint = FindInTree(transform(), "JumpPoint"); }

void Surface::Awake() {
  if (isJumpRamp) jumpRamp = gameObject().GetComponent<JumpRamp>();
}

void Prop::Awake() {
  // A body or skin that is already set is kept; the search only fills gaps. The skin search
  // includes inactive children.
  if (!body) body = gameObject().GetComponent<Rigidbody>();
  if (!skin) skin = gameObject().GetComponentInChildren<PropSkin>(true);
}

void Prop::SetupSkin() {
  Transform& holder = skinHolder ? *skinHolder : transform();
  if (MeshRenderer* placeholder = holder.gameObject().GetComponent<MeshRenderer>()) placeholder->SetEnabled(false);
  // A second call stops here, so models do not stack up under the holder. Loose impacts are not
  // given on this path either.
  if (skin) return;
  // The environment's skin for the type, else the registry's default one.
  const Environment* environment = The::resources ? The::resources->CurrentEnvironment() : nullptr;
  const Environment::PropGraphics* defaults = The::resources ? &The::resources->defaultPropGraphics : nullptr;
  const PropSkin* model = environment ? environment->props.GetByType(type, defaults)
                          : defaults  ? defaults->GetByType(type)
                                      : nullptr;
  if (!model) return;
  GameObject& made = scene().Instantiate(model->gameObject(), &holder);
  made.transform().SetLocalPosition(Vec3(0.0f));
  made.transform().SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
  made.transform().SetLocalScale(Vec3(1.0f));
  // Replaces the identity rotation set above with a turn about the vertical axis only, so the
  // model stays upright.
  if (randomYRotation) made.transform().SetLocalRotation(math::Euler(0.0f, Random::Global().Range(0.0f, 359.999f), 0.0f));
  skin = made.GetComponent<PropSkin>();
  GiveLooseImpacts();
}

void Prop::GiveLooseImpacts() {
  // Only a prop with a non-kinematic body can be knocked loose, so blocks held in place and props
  // without a body get no feedback component.
  if (!skin || skin->looseImpacts.empty() || !body || body->isKinematic()) return;
  // Feedback already on the object is kept, which also prevents a second component reacting to the
  // same collisions.
  if (gameObject().GetComponent<ExtendedRigidbody>()) return;
  ExtendedRigidbody& feedback = gameObject().AddComponent<ExtendedRigidbody>();
  feedback.maxAngularVelocity = MAX_ANGULAR_VELOCITY;
  feedback.collisionSets = skin->looseImpacts;
  // Called after the sets are assigned, since the groups are taken for the sets the component
  // holds.
  feedback.TakeSoundGroups();
  body->SetMaxAngularVelocity(MAX_ANGULAR_VELOCITY);
}

void Prop::OnEnable() {
  // A sleeping body is not simulated until something wakes it, so the prop rests where it was
  // placed.
  if (body) body->Sleep();
}

void Prop::Start() {
  if (!body) return;
  // Without customMass the body keeps its own centre of mass, and the centerOfMass field is
  // ignored.
  if (customMass) body->SetCenterOfMass(centerOfMass);
  body->SetMaxAngularVelocity(MAX_ANGULAR_VELOCITY);
}

void Prop::SetupPalette(const MaterialPtr& mat) {
  GameObject& model = skin ? skin->gameObject() : gameObject();
  for (MeshRenderer* renderer : model.GetComponentsInChildren<MeshRenderer>(true))
    if (!renderer->gameObject().CompareTag("Shadow")) renderer->sharedMaterial = mat;
}

const AudioGroup* Prop::SkinImpactSound() const { return skin ? skin->impactSound : nullptr; }

void Prop::Impact() {
  if (skin) skin->Impact();
}

void Prop::Break(const Vec3& force, PawnView* pawn) {
  if (!breakable || broken) return;
  // Set before anything else happens, so a further Break call during the effects below returns at
  // once.
  broken = true;
  if (skin) skin->Break(force);
  if (pawn && pawn->IsPlayer() && shakeCameraOnBreak) GameLogic::links().ShakeCamera(0.6f, 0.3f, 15.0f);
  // A smash from elsewhere, such as another thrown prop, may come while the countdown runs; it
  // must not fire later.
  breakTimer_.Stop();
  // The prop is switched off, not destroyed. Its skin has already moved the break pieces out of
  // this object, so they stay visible.
  gameObject().SetActive(false);
}

void Prop::OnCollisionEnter(const Collision& collision) {
  OnContactBegin(collision.rigidbody, glm::length(collision.impulse));
}

void Prop::OnContactBegin(Rigidbody* otherBody, float impulse) {
  // Out of effects range the whole handler ends: no sound, no harm to others and no break
  // countdown.
  if (!Var::WithinEffectsRange(transform().position())) return;
  // Light touches of 2 or less stay silent but still count as contacts for a thrown prop below.
  if (impulse > 2.0f) Impact();
  if (!(grabbed && throwed)) return;
  if (otherBody) {
    GameObject* other = &otherBody->gameObject();
    if (PawnView* pawn = other->GetComponent<PawnView>()) {
      // Returning here also skips the timer, so touching the player on the way out of the throw
      // does not start the countdown.
      if (pawn->IsPlayer()) return;  // the thrower is not hurt
      pawn->Death(body ? body->velocity() : Vec3(0.0f), PawnView::DeathType::Explosion);
    } else if (Prop* prop = other->GetComponent<Prop>()) {
      // Half the thrown prop's velocity is the force: at (0, 0, 10) the struck prop breaks with
      // (0, 0, 5). The null pawn means no camera shake.
      prop->Break(0.5f * (body ? body->velocity() : Vec3(0.0f)), nullptr);
    }
  }
  // Static geometry starts the countdown too. Later contacts do not restart it: a first touch at
  // 2.0 s and another at 2.5 s still smash the prop at 3.25 s.
  if (!breakTimer_.IsRunning()) breakTimer_ = StartSequence(BreakTimer());
}

Sequence Prop::BreakTimer() {
  co_await WaitSeconds{THROWN_BREAK_DELAY};
  // The velocity is read when the wait ends, not at the contact, and the pieces are pushed against
  // the motion.
  Break(-0.5f * (body ? body->velocity() : Vec3(0.0f)), nullptr);
}

}  // namespace velora
