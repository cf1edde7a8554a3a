// Pawn: deaths, the wreck and the riders' ragdolls, and the respawn behind where it died.
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/racing/pawn.hpp"
#include "game/racing/pawn_effects.hpp"
#include "game/services/orvanta.hpp"
#include "game/racing/skins/char_skin.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "game/racing/skins/team_skin.hpp"
#include "game/track/path_node.hpp"
#include "game/track/track_piece.hpp"

namespace velora {

namespace {

struct DeathKind {
  float extraUpwardSpeed;
  int spinMin;  // whole-number spin drawn from [spinMin, spinMax)
  int spinMax;
  bool hasSound;
  PawnEffects::Sound sound;
};

DeathKind KindOf(Pawn::DeathType type) {
  switch (type) {
    case Pawn::DeathType::Explosion: return {14.0f, 8, 15, true, PawnEffects::Sound::VehicleKilled};
    case Pawn::DeathType::BruhGrab: return {25.0f, 10, 15, true, PawnEffects::Sound::GrabObject};
    case Pawn::DeathType::Fallout: return {0.0f, 3, 5, true, PawnEffects::Sound::PawnFall};
    default: return {0.0f, 0, 0, false, PawnEffects::Sound::PawnFall};
  }
}

}  // namespace

void Pawn::Death(const Vec3& ragdollVelocity, DeathType type) {
  if (dead || cheapMode) return;
  flipping = false;
  flipCount = 0;
  flipRotSpeed = 0.0f;
  nextFlipGoal = -360.0f;
  beingGrabbed = false;
  if (effects) effects->StopSpeedParticles();
  ToggleSkidding(false);
  ToggleRigidbodyPhysics(true);

  const DeathKind kind = KindOf(type);
  Random& random = Random::Global();
  const float spin = static_cast<float>(random.Range(kind.spinMin, kind.spinMax));
  const Transform* center = vehicleSkin && vehicleSkin->centerPivot ? vehicleSkin->centerPivot : &transform();
  if (effects && kind.hasSound) {
    // A fall's cry goes down the hole with the rider.
    Transform* follow = type == DeathType::Fallout && !charSkins.empty() && charSkins.front() ? &charSkins.front()->transform() : nullptr;
    effects->PlayDeathSound(kind.sound, center->position(), follow);
  }
  if (effects && type == DeathType::Explosion)
    effects->PlayExplosion(center->position(), graphicsHolder ? graphicsHolder->rotation() : transform().rotation());

  const Vec3 launch = worldSpaceVelocity + Vec3(0.0f, kind.extraUpwardSpeed, 0.0f) + ragdollVelocity;
  if (!charSkins.empty()) {
    DetatchCharSkins();
    for (CharSkin* rider : charSkins) {
      if (rider->body) {
        rider->body->SetMaxAngularVelocity(15.0f);  // first, or the spin would be cut to the old limit
        rider->body->SetVelocity(launch);
        rider->body->SetAngularVelocity(random.OnUnitSphere() * spin);
      }
      rider->SetAnimatorBool("Flipping", false);
      rider->SetAnimatorBool("Flailing", true);
    }
  }
  if (type != DeathType::Fallout && The::gameLogic) {
    // A rare event: the list is made for the flash, which keeps it for its frames.
    std::vector<MeshRenderer*> renderers;
    for (CharSkin* rider : charSkins) rider->gameObject().GetComponentsInChildren(renderers, true);
    if (graphicsHolder) graphicsHolder->gameObject().GetComponentsInChildren(renderers, true);
    The::gameLogic->FlashRenderers(renderers);
  }
  if (body) {
    body->SetMaxAngularVelocity(15.0f);
    body->SetVelocity(launch);
    body->SetAngularVelocity(random.OnUnitSphere() * spin);
  }
  ToggleRewardObject(false);
  velocity = Vec3(0.0f);
  Respawn();
}

void Pawn::ToggleRigidbodyPhysics(bool toggle) {
  if (collider) collider->SetEnabled(!toggle);
  if (body) {
    body->SetKinematic(!toggle);
    body->SetUseGravity(toggle);
  }
}

void Pawn::DetatchCharSkins() {
  if (charSkins.empty()) return;
  charsAttached = false;
  for (CharSkin* rider : charSkins) {
    Transform& t = rider->transform();
    if (rider->shapeCollider) rider->shapeCollider->SetEnabled(true);
    t.SetParent(nullptr, true);
    t.SetLocalScale(rider->originalScale);
    if (rider->body) {
      rider->body->SetEnabled(true);
      rider->body->SetKinematic(false);
      rider->body->SetUseGravity(true);
    }
  }
}

void Pawn::AttachCharSkins() {
  if (charSkins.empty()) return;
  if (!charsAttached) {
    // The reappearing riders pop in with a burst of the team colour.
    charsAttached = true;
    if (effects)
      for (const CharSkin* rider : charSkins) {
        const Vec3 at = rider->body ? rider->body->worldCenterOfMass() : rider->transform().position();
        effects->PlayPawnExplosion(at, teamSkin ? &teamSkin->color : nullptr);
      }
  }
  for (CharSkin* rider : charSkins) {
    if (rider->shapeCollider) rider->shapeCollider->SetEnabled(false);
    if (rider->body) {
      rider->body->SetKinematic(true);
      rider->body->SetUseGravity(false);
      // Carried by the vehicle's own body: out of the physics world until it falls off.
      rider->body->SetEnabled(false);
    }
    Transform& t = rider->transform();
    if (rider->parentHolder) t.SetParent(rider->parentHolder, false);
    t.SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalPosition(Vec3(0.0f));
    t.SetLocalScale(Vec3(1.0f));
    rider->SetAnimatorBool("Flailing", false);
  }
}

void Pawn::Respawn() {
  if (dead) return;
  dead = true;
  // Run by the game logic's object, which stays on while the wreck's pawn may be hidden.
  Component* runner = The::gameLogic ? static_cast<Component*>(The::gameLogic) : this;
  respawnSequence_ = runner->StartSequence(RespawnSequence());
}

Sequence Pawn::RespawnSequence() {
  // The piece behind the one of the death, or further back past every piece whose middle lane
  // is a hole: two such pieces in a row (a jump onto stepping stones) would otherwise put the
  // pawn down over a hole, to fall again at once.
  TrackPiece* piece = currentTrackPiece;
  if (piece && piece->previousTrackPiece) {
    piece = piece->previousTrackPiece;
    while (!piece->canRespawnOn && piece->previousTrackPiece) piece = piece->previousTrackPiece;
  }
  const PathNode* firstNode = piece && !piece->pathNodes.empty() ? piece->pathNodes.front() : nullptr;
  const OrvantaGameConfig& config = Orvanta::gameConfig();
  const float respawnTime = IsPlayer() ? config.playerRespawnTime : config.opponentRespawnTime;

  const float heading = firstNode ? math::EulerAngles(firstNode->WorldRotation()).y : 0.0f;
  direction = heading;
  directionTarget = heading;
  velocity = Vec3(0.0f);

  float t = 0.0f;
  while (t < 1.0f) {
    t = respawnTime > 0.0f ? t + Time::deltaTime() / respawnTime : 1.0f;
    // The camera follows the wreck until it falls away below the track.
    Vec3 target = graphicsHolder ? graphicsHolder->position() : transform().position();
    if (!charSkins.empty() && charSkins.front()->body) target = charSkins.front()->body->worldCenterOfMass();
    if (target.y > -20.5f) cameraTargetPosition = target;
    co_await WaitFrame{};
  }

  SwitchPhysicsMode(PhysicsMode::HalfPipe);
  const Vec3 start = position;
  const Vec3 end(Random::Global().Range(-5.0f, 5.0f), 0.0f, (firstNode ? firstNode->position : position.z) + 4.0f);
  t = 0.0f;
  do {
    t += 2.0f * Time::deltaTime();
    position = math::Lerp(start, end, math::SmoothCurve(1.0f, t));
    co_await WaitFrame{};
  } while (t < 1.0f);

  co_await WaitSeconds{0.1f};
  RespawnReappear();
}

void Pawn::RespawnReappear() {
  dead = false;
  direction = 0.0f;
  directionTarget = 0.0f;
  AttachCharSkins();
  ToggleRigidbodyPhysics(false);
  RefreshCharSkinAnimators();
  if (effects) effects->PlayEngineSound();
  grounded = false;
  velocity = Vec3(0.0f);
  StopAccelerating();
}

void Pawn::ToggleSkidding(bool toggle) {
  if (skidding == toggle) return;
  skidding = toggle;
  if (!effects) return;
  effects->ToggleSkidEffect(toggle);
  if (The::gameLogic && The::gameLogic->CurrentGameState() == GameLogic::GameState::Gameplay)
    effects->ToggleSkiddingSound(toggle);
}

void Pawn::SetCharactersBool(const char* parameter, bool value) {
  for (CharSkin* rider : charSkins) rider->SetAnimatorBool(parameter, value);
}

void Pawn::SetCharactersTrigger(const char* parameter) {
  for (CharSkin* rider : charSkins) rider->SetAnimatorTrigger(parameter);
}

}  // namespace velora
