// Pawn: the race part of every pawn: places, the leader's crown, crossing the finish line with
// the win or lose animation, driving to a parking spot, random names.
#include <cmath>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/items/power_up.hpp"
#include "game/items/reward_object.hpp"
#include "game/racing/opponent_rules.hpp"
#include "game/racing/pawn.hpp"
#include "game/racing/race_logic.hpp"
#include "game/racing/race_logic_rules.hpp"
#include "game/racing/skins/char_skin.hpp"
#include "game/track/finish_track_piece.hpp"
#include "game/track/path_node.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/track.hpp"

namespace velora {
namespace {

bool InGameplay() {
  return The::gameLogic && The::gameLogic->CurrentGameState() == GameLogic::GameState::Gameplay;
}

}  // namespace

// Once the race is finished the place is frozen unless `force` is set. Outside gameplay the number
// is still stored, but neither the crown nor the callback follows. A change from 2 to 1 shows the
// crown, 1 to 3 hides it, and 3 to 2 leaves it alone.
void Pawn::SetRacePosition(int newPos, bool force) {
  if (raceFinished && !force) return;
  const int old = racePosition;
  racePosition = newPos;
  if (!InGameplay() && !force) return;
  if (old == 1 && newPos != 1) ToggleRewardObject(false);
  if (old != 1 && newPos == 1) ToggleRewardObject(true);
  if (IsPlayer() && old != newPos && The::raceLogic && The::raceLogic->onPlayerPlaceChanged)
    The::raceLogic->onPlayerPlaceChanged();
}

// Replaces an existing crown and leaves the new one hidden until ToggleRewardObject shows it.
// Without a valid template a bare object takes its place; where that has no RewardObject,
// RewardAnimator falls back to the pawn's own rewardAnimator, so triggers always have a state
// machine to go to.
void Pawn::GenerateRewardObject() {
  if (rewardObject) scene().Destroy(rewardObject);
  rewardObject = nullptr;
  Transform* parent = infoPoint ? infoPoint : &transform();
  const Template* crown = The::resources ? &The::resources->templates.crownPawnReward : nullptr;
  GameObject& object = crown && crown->valid() ? scene().Instantiate(*crown, parent)
                                               : scene().CreateGameObject("Crown", parent);
  object.transform().SetLocalPosition(Vec3(0.0f));
  object.transform().SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
  object.transform().SetLocalScale(Vec3(1.0f));
  object.SetActive(false);
  rewardObject = &object;
  rewardMarker = object.GetComponent<RewardObject>();
  rewardAnimator.SetController(&RaceLogicRules::CrownController());
}

Animator& Pawn::RewardAnimator() {
  Animator* marker = rewardMarker ? rewardMarker->stateMachine() : nullptr;
  return marker ? *marker : rewardAnimator;
}

void Pawn::ToggleRewardObject(bool toggle) {
  if (!rewardObject) GenerateRewardObject();
  // A hide still waiting from an earlier loss of the lead would otherwise switch off a crown that
  // was just regained.
  rewardDisableSequence.Stop();
  if (toggle) {
    rewardObject->SetActive(true);
    RewardAnimator().SetTrigger(RewardObject::ENABLE_TRIGGER);
    return;
  }
  RewardAnimator().SetTrigger(RewardObject::DISABLE_TRIGGER);
  // On the state machine's object: a pawn switched off meanwhile still loses its crown.
  Component* runner = The::gameLogic ? static_cast<Component*>(The::gameLogic) : this;
  rewardDisableSequence = runner->StartSequence(HideRewardObjectAfter(RaceLogicRules::CROWN_HIDE_DELAY));
}

void Pawn::CrownStartingLeader() {
  // Places taken before the race show no crown, so the leader of a field gets it as it starts.
  const bool field = The::raceLogic && The::raceLogic->pawns.size() > 1;
  if (field && racePosition == 1 && !rewardObjectShown()) ToggleRewardObject(true);
}

bool Pawn::rewardObjectShown() const { return rewardObject && rewardObject->activeSelf(); }

void Pawn::AddUnstartedSequences(std::vector<Sequence>& into) {
  into.push_back(RespawnSequence());
  into.push_back(HideRewardObjectAfter(0.0f));
  into.push_back(ParkingSequence());
}

// rewardObject is read after the wait, so a crown replaced in the meantime is the one hidden, and
// a missing one does no harm.
Sequence Pawn::HideRewardObjectAfter(float delay) {
  co_await WaitSeconds{delay};
  if (rewardObject) rewardObject->SetActive(false);
}

// raceFinished is set first: a second crossing returns at once, and unforced SetRacePosition calls
// can no longer change the place that picks Win or Lose.
void Pawn::CrossFinishline() {
  if (raceFinished) return;
  raceFinished = true;
  RemoveWeapon();
  RemoveMagnet();
  if (powerUp) powerUp->Disappear();
  // From here only a forced Accelerate call adds speed, which is how ParkingSequence still drives
  // the pawn.
  driving = false;
  ToggleSpeedBoost(false, false, nullptr);
  // On a bonus track every place counts as a win.
  if (racePosition == 1 || (track && track->type == Track::TrackType::Bonus))
    Win();
  else
    Lose();
  parkingSequence = StartSequence(ParkingSequence());
}

void Pawn::Win() {
  lastEmoteId = Random::Global().Range(0, 7);
  for (CharSkin* c : charSkins) {
    if (!c) continue;
    // The emote number is set before the trigger, so the state machine already has it when the
    // trigger is taken. All riders share one number.
    c->SetAnimatorInteger("EmoteId", lastEmoteId);
    c->SetAnimatorTrigger("Win");
  }
}

void Pawn::Lose() {
  lastEmoteId = Random::Global().Range(0, 3);
  for (CharSkin* c : charSkins) {
    if (!c) continue;
    c->SetAnimatorInteger("EmoteId", lastEmoteId);
    c->SetAnimatorTrigger("Lose");
  }
}

// Moves the pawn one fixed step at a time: beyond PARKING_ARRIVED it steers and drives to the
// target, within it the pawn glides in and turns round. The sequence ends by itself only for an
// opponent outside cheap mode that has slowed below PARKED_SPEED; for the player the loop keeps
// running.
Sequence Pawn::ParkingSequence() {
  velocity = Vec3(velocity.x, RaceLogicRules::PARKING_FALL_SPEED, velocity.z);
  // Without a finish piece or its centre node the target is laid out around the pawn's own place
  // along the track.
  const float centre = track && track->finishPiece && track->finishPiece->centerNode
                           ? track->finishPiece->centerNode->position
                           : position.z;
  parkingTarget = RaceLogicRules::ParkingTarget(IsPlayer(), centre, Random::Global());
  for (;;) {
    co_await WaitFixedStep{};
    const float dt = Time::fixedDeltaTime();
    const float d = RaceLogicRules::PlanarDistance(position, parkingTarget);
    if (d > RaceLogicRules::PARKING_ARRIVED) {
      directionTarget = RaceLogicRules::HeadingToward(position, parkingTarget);
      Accelerate(dt, RaceLogicRules::ParkingThrottle(d), true);
      // LimitVelocity skips its drag after the finish, so the slowing near the ground is done
      // here. A step of 0.02 s takes 2 percent off the planar speed.
      if (pathLocalPosition.y < RaceLogicRules::PARKING_GROUND_HEIGHT) {
        velocity.x -= velocity.x * dt;
        velocity.z -= velocity.z * dt;
      }
    } else {
      accelerating = false;
      // Closes a share of the remaining gap: 4 percent per step at 0.02 s, so the pawn eases in
      // without a jump.
      position = math::Lerp(position, parkingTarget, 2.0f * dt);
      directionTarget = math::LerpAngle(directionTarget, 180.0f, 5.0f * dt);  // face back up the track
      const float planarSpeed = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
      if (!IsPlayer() && !cheapMode && planarSpeed < RaceLogicRules::PARKED_SPEED) {
        isStatic = true;
        SwitchCheapMode(false);
        co_return;
      }
    }
  }
}

std::string Pawn::GenerateRandomPawnName() {
  return OpponentRules::RandomPawnName(The::resources ? &The::resources->userNames : nullptr, Random::Global());
}

}  // namespace velora
