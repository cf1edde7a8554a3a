#include "game/items/object_rotation.hpp"

#include "engine/core/time.hpp"
#include "engine/scene/transform.hpp"

namespace velora {

void ObjectRotation::Start() { runningRotation_ = Quat(1.0f, 0.0f, 0.0f, 0.0f); }

void ObjectRotation::Update() {
  if (staticRotation) {
    transform().SetRotation(math::Euler(xAngle, yAngle, zAngle));
  } else if (independentRotation) {
    const float dt = Time::deltaTime();
    runningRotation_ = glm::normalize(runningRotation_ * math::Euler(xAngle * dt, yAngle * dt, zAngle * dt));
    transform().SetRotation(runningRotation_);
  } else {
    // Per rendered frame on purpose: the authored angles were tuned that way.
    transform().Rotate(Vec3(xAngle, yAngle, zAngle));
  }
}

}  // namespace velora
