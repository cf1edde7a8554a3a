#include "game/racing/physics_settings.hpp"

#include "engine/core/time.hpp"
#include "engine/physics/physics_world.hpp"

namespace velora {

void PhysicsSettings::Apply(PhysicsWorld* world) {
  Time::SetFixedDeltaTime(FIXED_TIME_STEP);
  if (world) world->SetGravity(Vec3(0.0f, GRAVITY_Y, 0.0f));
}

float PhysicsSettings::GravityY(const PhysicsWorld* world) { return world ? world->gravity().y : GRAVITY_Y; }

}  // namespace velora
