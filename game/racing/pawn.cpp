// Pawn: lifecycle, the order of work in one physics step, starting and stopping, cheap mode.
#include "game/racing/pawn.hpp"

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_search.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/racing/pawn_effects.hpp"
#include "game/racing/pawn_skeleton.hpp"
#include "game/racing/physics_settings.hpp"
#include "game/racing/rider_parameters.hpp"
#include "game/racing/skins/char_skin.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "game/racing/wheel.hpp"
#include "game/services/orvanta.hpp"
#include "game/track/path_node.hpp"
#include "game/track/track.hpp"
#include "game/track/track_piece.hpp"

namespace velora {

Pawn::Pawn(const Pawn& other)
    : ComponentOf<Pawn, PawnView>(other),
      driveTuning(other.driveTuning),
      accelerationSpeed(other.accelerationSpeed),
      wallHitRayCount(other.wallHitRayCount),
      isStatic(other.isStatic),
      physicsMode(other.physicsMode) {}

void Pawn::Awake() {
  if (!graphicsHolder) graphicsHolder = FindInTree(transform(), "Graphics");
  if (!infoPoint) infoPoint = FindInTree(transform(), "InfoPoint");
  if (!body) body = gameObject().GetComponent<Rigidbody>();
  if (!collider) collider = gameObject().GetComponent<Collider>();
  // The template's effects object: a copy's pointer would name the template's own.
  if (!effects) effects = gameObject().GetComponentInChildren<PawnEffects>(true);
  if (effects) effects->owner = this;
  // The path-space frame lives outside the pawn's own tree so that moving it never moves the
  // pawn; it goes under the track's holder once the pawn is placed on a track.
  if (!pathSpace) {
    GameObject& space = scene().CreateGameObject("PathSpace");
    pathSpace = &space.transform();
  }
  GenerateRewardObject();
}

void Pawn::Start() {
  if (effects) effects->HideTrailAtStart();
  grounded = true;
}

void Pawn::OnEnable() { RefreshCharSkinAnimators(); }

void Pawn::OnDestroy() {
  // A pawn lives as long as its track: both go with the scene, in no fixed order, so nothing
  // here reaches into the pieces or the path-space object. Only the respawn, run by another
  // object, must not come back to a pawn that is gone.
  respawnSequence_.Stop();
}

void Pawn::FixedUpdate() { PawnStep(Time::fixedDeltaTime()); }

void Pawn::PawnStep(float dt) {
  if (isStatic) return;
  UpdatePositions();
  if (dead) {
    // The respawn glide sets position directly; only the mode state follows it.
    if (!cheapMode) PawnPhysics(dt);
  } else {
    baseMaxSpeed = GetBaseMaxSpeed();
    position += velocity * dt;
    if (!cheapMode) {
      ContactDetection(dt);
      PawnPhysics(dt);
    }
  }
  RefreshRaceProgress();
  if (!cheapMode && !dead) {
    RefreshTransform();
    UpdateGraphics(dt);
  }
}

void Pawn::PawnPhysics(float dt) {
  ModeIntegration(dt);
  PipeTracking();
}

void Pawn::UpdateGraphics(float dt) {
  // Steering follow and attitude, then the looks: info point, wheels, the riders' lean and pace.
  direction = math::LerpAngle(direction, directionTarget, (grounded ? 12.0f : 7.0f) * dt);
  turnAmount = math::DeltaAngle(direction, directionTarget);
  if (grounded) {
    pitch = math::LerpAngle(pitch, 90.0f * localGroundNormal.z, 15.0f * dt);
    const float planarSpeed = std::sqrt(localVelocity.x * localVelocity.x + localVelocity.z * localVelocity.z);
    lean = math::Lerp(lean, math::Clamp(-0.01f * turnAmount * planarSpeed, -30.0f, 30.0f), 10.0f * dt);
  } else {
    pitch = math::LerpAngle(pitch, 0.0f, dt);
    lean = 0.0f;
  }
  PlaceInfoPoint();
  if (vehicleSkin)
    for (Wheel* wheel : vehicleSkin->wheels) wheel->UpdateGraphics(dt);
  if (effects && vehicleSkin && vehicleSkin->trailPosition) effects->FollowTrailPoint(vehicleSkin->trailPosition->position());
  if (charSkins.empty()) return;
  animationTurnAmount = math::Lerp(animationTurnAmount, 0.08f * turnAmount, 10.0f * dt);
  const float speedZ = 0.1f * localVelocity.z;
  for (CharSkin* rider : charSkins) {
    rider->SetAnimatorFloat(RiderParameters::TURN_AMOUNT, animationTurnAmount);
    rider->SetAnimatorFloat(RiderParameters::SPEED_Z, speedZ);
  }
}

void Pawn::PlaceInfoPoint() {
  if (!infoPoint || !vehicleSkin) return;
  const Vec3& offset = vehicleSkin->infoPointOffset;
  const CharSkin* rider = charSkins.empty() ? nullptr : charSkins.front();
  const Transform* head = rider && rider->skeleton ? rider->skeleton->bones.headCenter : nullptr;
  if (vehicleSkin->headInfoPoint && head) {
    // On the rider's head, flips included, but upright in the vehicle's frame.
    const Quat holder = graphicsHolder ? graphicsHolder->rotation() : transform().rotation();
    infoPoint->SetPositionAndRotation(head->position() + holder * offset, holder);
  } else {
    infoPoint->SetPositionAndRotation(transform().position() + offset, Quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
}

void Pawn::StartRacing() {
  if (!The::gameLogic || The::gameLogic->CurrentGameState() != GameLogic::GameState::Gameplay) return;
  driving = true;
  StartMoving();
  CrownStartingLeader();
}

void Pawn::StartRacing(float delay) {
  if (!The::gameLogic || The::gameLogic->CurrentGameState() != GameLogic::GameState::Gameplay) return;
  if (delay <= 0.0f) {
    StartRacing();  // a revealed hidden opponent starts in the same step
    return;
  }
  // Run by the game logic's object so that a pawn switched off in the meantime still starts.
  The::gameLogic->StartSequence(StartRacingAfter(delay));
}

Sequence Pawn::StartRacingAfter(float delay) {
  co_await WaitSeconds{delay};
  StartRacing();
}

void Pawn::StartMoving() {
  if (std::fabs(velocity.z) < 20.0f) velocity.z += 20.0f;  // a kick-off
  const float now = static_cast<float>(Time::time());
  if (now > timeSinceGfxStartedMoving + 0.5f && !grabThrowing) {
    SetCharactersTrigger("StartMoving");
    timeSinceGfxStartedMoving = now;
  }
  if (effects) effects->PlayEngineSound();
}

void Pawn::StopRacing() { driving = false; }

void Pawn::SwitchCheapMode(bool toggle) {
  if (cheapMode == toggle) return;
  cheapMode = toggle;
  if (graphicsHolder) graphicsHolder->gameObject().SetActive(!toggle);
  if (!toggle) RefreshCharSkinAnimators();
}

void Pawn::OnPathNodeEnter(PathNode* node) {
  if (node && node->nodeType == PathNode::PathNodeType::Finish) CrossFinishline();
}

void Pawn::SetPawnName(const std::string& newName) { pawnName = newName; }
void Pawn::AddCoins(float amount) { coins += amount; }

void Pawn::LandingFeedback(const Vec3& point, const Quat& rotation) {
  if (The::gameLogic && The::gameLogic->CurrentGameState() == GameLogic::GameState::MainMenu) return;
  SetCharactersTrigger("Landing");
  if (effects) effects->PlayLandingFeedback(point, rotation);
}

float Pawn::Gravity() const { return PhysicsSettings::GravityY(); }

uint32_t Pawn::GroundLayers() const { return The::gameLogic ? static_cast<uint32_t>(The::gameLogic->groundLayers) : 0u; }

}  // namespace velora
