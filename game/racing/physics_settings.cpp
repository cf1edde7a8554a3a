/*
 * Sets the engine's fixed time step and the current physics world's gravity; without a
 * ScenePhysics only the step is set and GravityY answers the constant.
 */
#include "game/racing/physics_settings.hpp"

#include "engine/core/time.hpp"
#include "engine/physics/scene_physics.hpp"

namespace velora {

void PhysicsSettings::Apply() {
  Time::SetFixedDeltaTime(FIXED_TIME_STEP);
  if (ScenePhysics* physics = ScenePhysics::Current()) physics->world().SetGravity(Vec3(0.0f, GRAVITY_Y, 0.0f));
}

float PhysicsSettings::GravityY() {
  const ScenePhysics* physics = ScenePhysics::Current();
  return physics ? physics->world().gravity().y : GRAVITY_Y;
}

}  // namespace velora
