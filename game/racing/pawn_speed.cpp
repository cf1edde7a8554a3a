// Pawn: the speed model (acceleration, caps, damping, downhill allowance, temporary boosts),
// speed boosts from the ground, liquids and airborne flips.
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/scene/transform.hpp"
#include "game/racing/pawn.hpp"
#include "game/racing/pawn_effects.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "game/services/orvanta.hpp"
#include "game/track/surface.hpp"

namespace velora {

float Pawn::GetBaseAcceleration() const { return BASE_ACCELERATION; }
float Pawn::GetBaseMaxSpeed() const { return Orvanta::gameConfig().pawnSpeedBase; }

// Downhill or on a ground boost the full downhill bonus applies; otherwise only the allowance
// still left from it. With a base of 20, a downhill maximum of 10 and a temporary 3, the cap is 33
// on the slope and 29 after it with 6 left.
float Pawn::GetMaxSpeed() const {
  const float downhill =
      (movingDownhill || groundSpeedBoost) ? Orvanta::gameConfig().pawnSpeedDownhillMax : addedDownhillMaxSpeed;
  return baseMaxSpeed + downhill + addedTempMaxSpeed;
}

float Pawn::GetAbsoluteMaxSpeed() const {
  return baseMaxSpeed + Orvanta::gameConfig().pawnSpeedDownhillMax + addedTempMaxSpeed;
}

// `force` lets a pawn that is no longer driving accelerate, as parking needs. The gain is split by
// heading: at 0 degrees it is all along z, at 90 degrees all along x.
void Pawn::Accelerate(float dt, float multiplier, bool force) {
  if (!driving && !force) return;
  const float a = GetBaseAcceleration() * multiplier;
  const float radians = direction * math::DEG2RAD;
  const Vec3 gain(a * std::sin(radians), 0.0f, a * std::cos(radians));
  float forward = gain.z * accelerationSpeed;
  if ((movingDownhill || groundSpeedBoost) && velocity.z > baseMaxSpeed) {
    // Above the base cap the throttle only creeps, and brakes.
    forward *= driveTuning.boostedThrottleShare;
    velocity.z += -driveTuning.boostedBrake * dt;
  }
  if (grounded && !raceFinished) {
    // Racing on the ground the forward gain ignores the heading; it only steers sideways.
    velocity += Vec3(driveTuning.groundSideGain * gain.x, 0.0f, a) * dt;
  } else if (grounded) {
    // On the ground after the finish the heading counts for the forward part too, so a parking
    // pawn can turn and drive back.
    velocity += Vec3(gain.x, gain.y, forward) * dt;
  } else if (physicsMode == PhysicsMode::Normal) {
    velocity += Vec3(driveTuning.airSideGain * gain.x, gain.y, forward) * dt;
  } else {
    velocity.z += a * dt;
  }
  // LimitVelocity reads this to choose the sideways drag, so it stays false in the air even under
  // throttle.
  accelerating = grounded;
}

void Pawn::StopAccelerating() { accelerating = false; }

// Clamps the forward speed with the cap as it stands, then updates the allowances, so their new
// values count from the next GetMaxSpeed call. After the finish the caps still hold but the drag
// below is skipped.
void Pawn::LimitVelocity(float dt) {
  const OrvantaGameConfig& config = Orvanta::gameConfig();
  const float m = GetMaxSpeed();
  velocity.z = math::Clamp(velocity.z, -m, m);
  // With a base of 20 and a downhill speed of 26 the allowance is 6, so the cap stays at 26 when
  // the slope ends. Slowing to 24 cuts it to 4, and below 20 the result is negative and the later
  // clamp makes it 0.
  const bool boosting = (movingDownhill || groundSpeedBoost) && grounded && velocity.z > baseMaxSpeed;
  // The speed earned above the base cap becomes an allowance that shrinks with the actual speed.
  if (boosting || (addedDownhillMaxSpeed > 0.0f && velocity.z < m)) addedDownhillMaxSpeed = velocity.z - baseMaxSpeed;
  if (addedDownhillMaxSpeed > 0.0f && config.downhillMaxSpeedDegradation > 0.0f)
    addedDownhillMaxSpeed -= config.downhillMaxSpeedDegradation * dt;
  if (addedTempMaxSpeed > 0.0f) {
    // Fades by 2 per second, so a boost of 3 is used up after 1.5 seconds.
    addedTempMaxSpeed -= 2.0f * dt;
    if (addedTempMaxSpeed <= 0.0f) addedTempMaxSpeed = 0.0f;
  }
  addedDownhillMaxSpeed = math::Clamp(addedDownhillMaxSpeed, 0.0f, config.pawnSpeedDownhillMax);
  if (raceFinished) return;

  if (cheapMode) {
    velocity.x = 0.0f;
    velocity.y = 0.0f;
  } else if (grounded) {
    // At a step of 0.02 s this takes off 12 percent of the sideways speed under throttle and 4
    // percent without.
    velocity.x -= velocity.x * (accelerating ? 6.0f : 2.0f) * dt;
    if (inLiquid) velocity.z -= 2.0f * velocity.z * dt;
  } else if (physicsMode == PhysicsMode::Normal) {
    velocity.x -= 3.0f * velocity.x * dt;
    // Only a rise is damped; a fall keeps its full speed.
    if (velocity.y > 0.0f) velocity.y -= 3.0f * velocity.y * dt;
  }
}

// The cap rises together with the speed, or LimitVelocity would cut the boost away at once.
// Repeated boosts raise the cap no further than pawnSpeedTempBoost.
void Pawn::BoostForward(float boostPower) {
  addedTempMaxSpeed = std::fmin(addedTempMaxSpeed + boostPower, Orvanta::gameConfig().pawnSpeedTempBoost);
  velocity.z += boostPower;
  if (effects) {
    effects->TrailFadeIn(0.5f);
    effects->TrailFadeOutDelayed(0.75f, 0.5f);
  }
}

// Acts only on a real change, so repeating the current state neither restarts the trail nor moves
// the time stamp.
void Pawn::ToggleSpeedBoost(bool toggle, bool enableGroundSpeedBoost, Surface* surface) {
  const float now = static_cast<float>(Time::time());
  if (speedBoost && !toggle) {
    DisableSpeedBoost();
    timeSinceSpeedBoostToggled = now;
  }
  if (!speedBoost && toggle) {
    EnableSpeedBoost(surface, enableGroundSpeedBoost);
    timeSinceSpeedBoostToggled = now;
  }
}

void Pawn::EnableSpeedBoost(Surface* /*surface*/, bool enableGroundSpeedBoost) {
  speedBoost = true;
  groundSpeedBoost = enableGroundSpeedBoost;
  if (effects) effects->TrailFadeIn(0.5f);
}

void Pawn::DisableSpeedBoost() {
  speedBoost = false;
  groundSpeedBoost = false;
  if (effects) effects->TrailFadeOutDelayed(1.0f, 0.5f);
}

void Pawn::EnterLiquid(Liquid* liquid) {
  if (inLiquid) return;
  liquidSurface = liquid;
  inLiquid = true;
  if (effects) {
    effects->PlayCollisionSound(grounded ? PawnEffects::Sound::EnterWater : PawnEffects::Sound::EnterWaterHard,
                                transform().position());
    effects->StartWaterLoop();
  }
}

void Pawn::LeaveLiquid() {
  if (!inLiquid) return;
  inLiquid = false;
  liquidSurface = nullptr;
  if (effects) {
    effects->PlayCollisionSound(PawnEffects::Sound::LeaveWater, transform().position());
    effects->StopWaterLoop();
  }
}

// flipRot counts downward while the pawn spins, and the result is written to one axis of
// flipRotVec for the pivot. On landing, an angle of -710 wraps to 10 and eases to 0 instead of
// unwinding almost two turns.
void Pawn::UpdateFlip(float dt, bool held) {
  if (grounded) {
    // Back to upright the short way from where the vehicle stands now: counting from the
    // wrapped angle keeps the next jump's first flip from counting before the vehicle turns.
    flipRot = math::LerpAngle(math::DeltaAngle(0.0f, flipRot), 0.0f, 25.0f * dt);
    flipRotSpeed -= 25.0f * flipRotSpeed * dt;
    for (int i = 0; i < 3; ++i) flipRotVec[i] = math::LerpAngle(flipRotVec[i], 0.0f, 10.0f * dt);
  } else {
    const bool allowed = vehicleSkin && vehicleSkin->allowFlipping && driving && !dead &&
                         Orvanta::gameConfig().flippingEnabled == 1;
    if (allowed) {
      if (held && !flipping) {
        SetCharactersBool("Flipping", true);
        flipping = true;
      } else if (!held && flipping) {
        SetCharactersBool("Flipping", false);
        flipping = false;
      }
      // The next goal is measured from the angle reached: passing the goal at -365 sets the next
      // one to -725. A turn counts only while the flip is held.
      if (held && flipRot < nextFlipGoal) {
        OnFlipCompleted();
        flipCount += 1;
        nextFlipGoal = flipRot - 360.0f;
        if (effects) effects->PlayCollisionSound(PawnEffects::Sound::CarFlip, transform().position());
      }
    }
    if (flipping) {
      // The spin eases toward 420 degrees per second, a turn in about 0.86 s, or toward 600
      // outside Normal mode, a turn in 0.6 s.
      flipRotSpeed = math::Lerp(flipRotSpeed, physicsMode == PhysicsMode::Normal ? 420.0f : 600.0f, 20.0f * dt);
    } else {
      flipRot = math::LerpAngle(flipRot, 0.0f, 2.0f * dt);
      flipRotSpeed -= 7.0f * flipRotSpeed * dt;
    }
    flipRot -= flipRotSpeed * dt;  // each further -360 degrees is one flip
  }

  if (!vehicleSkin) return;
  if (physicsMode == PhysicsMode::Normal) {
    flipRotVec[static_cast<int>(vehicleSkin->normalFlipAxis)] = flipRot;
  } else {
    const int axis = static_cast<int>(vehicleSkin->sideRampFlipAxis);
    // Only the Y axis takes the Sigma() factor. flipRot itself stays unscaled, so the counting of
    // flips does not depend on it.
    flipRotVec[axis] = axis == static_cast<int>(PawnSkin::FlipAxis::Y) ? flipRot * Sigma() : flipRot;
  }
  if (vehicleSkin->flipPivot) vehicleSkin->flipPivot->SetLocalRotation(math::Euler(flipRotVec));
}

}  // namespace velora
