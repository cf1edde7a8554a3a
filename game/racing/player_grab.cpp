// Player: the grab and throw of an opponent that touches the player (and of a prop handed to it).
#include <cmath>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/items/prop.hpp"
#include "game/racing/pawn_effects.hpp"
#include "game/racing/opponent.hpp"
#include "game/racing/pawn_skeleton.hpp"
#include "game/racing/player.hpp"
#include "game/racing/player_rules.hpp"
#include "game/racing/race_logic.hpp"
#include "game/racing/skins/char_skin.hpp"

namespace velora {
namespace {

// Seconds for each stage of a grab. An opponent's takes about 0.1 + 0.8 + 0.2 + 0.4 + 0.15 + 0.2 =
// 1.85 s; a prop's has no easing back and takes about 1.45 s. No second grab can start in that
// time.
constexpr float GRAB_DELAY = 0.1f;
constexpr float CARRY_TIME = 0.8f;
constexpr float AFTER_THROW = 0.2f;
constexpr float EASE_BACK_TIME = 0.4f;
constexpr float SETTLE_TIME = 0.15f;
constexpr float RELEASE_TIME = 0.2f;

// Skips empty seats and gives null when there is no rider at all, so callers must check the
// result.
Transform* FirstCharacter(const Pawn& pawn) {
  for (CharSkin* c : pawn.charSkins)
    if (c) return &c->transform();
  return nullptr;
}

// Where the grabbed thing is held: the hands of the player's first rider. Without a skeleton
// the hands are taken a little to either side of the info point.
void Hands(const Pawn& player, Vec3& left, Vec3& right) {
  const CharSkin* rider = player.charSkins.empty() ? nullptr : player.charSkins.front();
  if (const PawnSkeleton* skeleton = rider ? rider->skeleton : nullptr;
      skeleton && skeleton->bones.handL && skeleton->bones.handR) {
    left = skeleton->bones.handL->position();
    right = skeleton->bones.handR->position();
    return;
  }
  const Transform& anchor = player.infoPoint ? *player.infoPoint : player.transform();
  const Vec3 side = player.transform().right();
  left = anchor.position() - 0.5f * side;
  right = anchor.position() + 0.5f * side;
}

}  // namespace

void Player::OnPawnCollisionStay(Pawn* pawn) {
  if (!pawn) return;
  // During a grab, contact starts no second one, and only a pawn marked as grabbed still gets the
  // base handling.
  if (!grabThrowing)
    GrabThrowObject(pawn);
  else if (pawn->beingGrabbed)
    Pawn::OnPawnCollisionStay(pawn);
}

void Player::GrabThrowObject(Pawn* pawn) {
  if (!pawn || grabThrowing) return;
  if (raceFinished && !(The::gameLogic && The::gameLogic->finishThrowTime)) return;
  // Set before the sequence starts, so another contact in the same step is refused. GrabSequence
  // clears it at its very end. The pawn is used over many frames, so it must outlive the sequence.
  grabThrowing = true;
  grabThrowCoroutine = StartSequence(GrabSequence(pawn));
}

void Player::GrabThrowObject(Prop* prop) {
  if (!prop || grabThrowing) return;
  if (raceFinished && !(The::gameLogic && The::gameLogic->finishThrowTime)) return;
  grabThrowing = true;
  grabThrowCoroutine = StartSequence(GrabPropSequence(prop));
}

Opponent* Player::GetNearestThrowTarget() const {
  if (!The::raceLogic) return nullptr;
  Opponent* nearest = nullptr;
  float best = 0.0f;
  const Vec3 here = transform().position();
  for (Opponent* o : The::raceLogic->opponents) {
    if (!o || !PlayerRules::IsThrowTarget(o->gameObject().activeInHierarchy(), o->dead, o->position.z, position.z))
      continue;
    // Being ahead is judged along the track, nearness by the straight distance between the
    // transforms.
    const float d = glm::length(o->transform().position() - here);
    // The first candidate is taken without comparing, so the initial best of 0 has no effect; on a
    // tie the earlier one stays.
    if (!nearest || d < best) {
      nearest = o;
      best = d;
    }
  }
  return nearest;
}

Sequence Player::WaitFrameTime(float seconds) {
  float t = 0.0f;
  while (t < seconds) {
    co_await WaitFrame{};
    // Time is added after each frame, so the wait may run over by part of a frame. A length of
    // zero returns without waiting.
    t += Time::deltaTime();
  }
}

void Player::PlayGrabThrowAnimation() {
  // Only the rider of the vehicle's first seat grabs and throws.
  if (!charSkins.empty() && charSkins.front()) charSkins.front()->SetAnimatorTrigger(GRAB_THROW_TRIGGER);
}

Sequence Player::GrabSequence(Pawn* pawn) {
  pawn->beingGrabbed = true;
  // Marks a grab that will win a place: the player has finished, or the pawn has and the player is
  // not first. ThrowSequence uses the mark once and clears it.
  if (raceFinished || (pawn->raceFinished && racePosition > 1)) grabbedOnFinish = true;
  PlayGrabThrowAnimation();
  co_await WaitFrameTime(GRAB_DELAY);
  co_await ThrowSequence(pawn);
  co_await WaitSeconds{SETTLE_TIME};
  co_await WaitFrameTime(RELEASE_TIME);
  grabThrowing = false;
}

void Player::TurnTowardThrowTarget(float frameTime) {
  Transform* character = FirstCharacter(*this);
  const Opponent* target = GetNearestThrowTarget();
  if (!character || !target) return;
  const Vec3 to = target->transform().position() - transform().position();
  // Yaw is measured from the z axis, so a target at x 10, z 10 lies at 45 degrees. The path's yaw
  // is taken off because the rider's rotation is local: on a path turned by 30, the rider turns
  // 15.
  const float heading = std::atan2(to.x, to.z) * math::RAD2DEG;
  const float pathYaw = pathSpace ? math::EulerAngles(pathSpace->rotation()).y : 0.0f;
  character->SetLocalRotation(math::Slerp(character->localRotation, math::Euler(0.0f, heading - pathYaw, 0.0f),
                                          15.0f * frameTime));
}

Sequence Player::ThrowSequence(Pawn* pawn) {
  // The death comes first, with 30 percent of the player's velocity. The riders' colliders are
  // then switched off and their bodies made kinematic, so the hands can place them until the
  // release.
  pawn->Death(0.3f * worldSpaceVelocity, DeathType::BruhGrab);
  for (CharSkin* c : pawn->charSkins) {
    if (!c) continue;
    if (c->shapeCollider) c->shapeCollider->SetEnabled(false);
    if (c->body) c->body->SetKinematic(true);
  }
  float t = 0.0f;
  while (t < 1.0f) {
    co_await WaitFrame{};
    const float frameTime = Time::deltaTime();
    t += frameTime / CARRY_TIME;
    Vec3 left, right;
    Hands(*this, left, right);
    if (Transform* held = FirstCharacter(*pawn)) {
      held->SetRotation(math::LookRotation(left - right) * math::Euler(90.0f, 0.0f, 0.0f));
      // Twice the span from the left hand, so beyond the right one: with hands at 0 and 1, the
      // rider is held at 2.
      held->SetPosition(left + 2.0f * (right - left));
    }
    TurnTowardThrowTarget(frameTime);
  }
  if (grabbedOnFinish) {
    // Up one place, never above the first.
    if (racePosition > 1) {
      // A player in third place becomes second.
      SetRacePosition(racePosition - 1, true);
      if (The::gameLogic) The::gameLogic->racePositionOnFinishForced = true;
    }
    grabbedOnFinish = false;
  }
  if (effects) effects->PlayCollisionSound(PawnEffects::Sound::ThrowObject, transform().position());
  // Built in the player's own frame, so the throw goes where the vehicle faces: at a speed of 60
  // it leaves with 110 forward and 15 up.
  const Vec3 throwVelocity = transform().rotation() * Vec3(0.0f, 15.0f, glm::length(velocity) + 50.0f);
  for (CharSkin* c : pawn->charSkins) {
    if (!c) continue;
    if (c->shapeCollider) c->shapeCollider->SetEnabled(true);
    c->transform().Translate(math::Normalized(throwVelocity));
    if (c->body) {
      c->body->SetKinematic(false);
      c->body->SetVelocity(throwVelocity);
      c->body->SetMaxAngularVelocity(15.0f);
      // A unit axis times at most 15 stays within the limit set just before.
      c->body->SetAngularVelocity(Random::Global().OnUnitSphere() * static_cast<float>(Random::Global().Range(10, 15)));
    }
  }
  co_await WaitSeconds{AFTER_THROW};
  if (Transform* character = FirstCharacter(*this)) {
    // Undoes the turn toward the target. Blending from this fixed start lets the curve alone shape
    // the motion back to the rest pose.
    const Quat from = character->localRotation;
    float e = 0.0f;
    while (e < 1.0f) {
      co_await WaitFrame{};
      e += Time::deltaTime() / EASE_BACK_TIME;
      character->SetLocalRotation(math::Slerp(from, Quat(1.0f, 0.0f, 0.0f, 0.0f), math::SmoothCurve(1.0f, e)));
    }
  }
}

Sequence Player::GrabPropSequence(Prop* prop) {
  // Detached from its parent, so that a parent moved or switched off during the carry does not
  // take the prop along.
  prop->transform().SetParent(nullptr, true);
  // OnPropCollisionStay ignores a grabbed prop, so the carried one neither knocks nor breaks
  // against the player.
  prop->grabbed = true;
  PlayGrabThrowAnimation();
  co_await WaitFrameTime(GRAB_DELAY);
  co_await PropThrowSequence(prop);
  co_await WaitSeconds{SETTLE_TIME};
  co_await WaitFrameTime(RELEASE_TIME);
  grabThrowing = false;
}

Sequence Player::PropThrowSequence(Prop* prop) {
  float t = 0.0f;
  while (t < 1.0f) {
    co_await WaitFrame{};
    const float frameTime = Time::deltaTime();
    t += frameTime / CARRY_TIME;
    Vec3 left, right;
    Hands(*this, left, right);
    prop->transform().SetRotation(math::LookRotation(left - right) * math::Euler(90.0f, 0.0f, 0.0f));
    // Held like a rider but slightly farther out and 1.75 higher: hands at 0 and 1 put it at 2.2.
    prop->transform().SetPosition(left + 2.2f * (right - left) + Vec3(0.0f, 1.75f, 0.0f));
    TurnTowardThrowTarget(frameTime);
  }
  if (effects) effects->PlayCollisionSound(PawnEffects::Sound::ThrowObject, transform().position());
  prop->throwed = true;
  // Looked up again at the release, as the nearest opponent may have changed during the carry.
  const Opponent* target = GetNearestThrowTarget();
  Vec3 v;
  if (target) {
    const Quat toward = math::LookRotation(target->transform().position() - transform().position());
    v = velocity + toward * Vec3(0.0f, 10.0f, 30.0f);
  } else {
    // With nobody ahead, the prop flies along the player's heading, 30 forward and 10 up.
    v = math::Euler(0.0f, direction, 0.0f) * Vec3(0.0f, 10.0f, 30.0f);
  }
  if (Rigidbody* body = prop->body.get()) {
    body->SetKinematic(false);
    body->SetVelocity(v);
    // The fixed 10 outweighs the random part of length 2, so the spin about x stays between 8 and
    // 12 and the prop tumbles the same way each time.
    body->SetAngularVelocity(Random::Global().OnUnitSphere() * 2.0f + Vec3(10.0f, 0.0f, 0.0f));
  }
  co_await WaitSeconds{AFTER_THROW};
}

}  // namespace velora
