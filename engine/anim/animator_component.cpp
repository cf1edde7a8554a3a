#include "engine/anim/animator_component.hpp"

#include "engine/core/time.hpp"
#include "engine/scene/transform.hpp"

namespace velora {

AnimatorComponent::AnimatorComponent(std::shared_ptr<const AnimatorController> controller, UpdateMode mode)
    : updateMode(mode) {
  SetController(std::move(controller));
}

AnimatorComponent::AnimatorComponent(const AnimatorComponent& other)
    : ComponentOf<AnimatorComponent>(other), updateMode(other.updateMode) {
  // Not the other's parameters, state or listeners: those belong to the other object.
  SetController(other.controller_);
}

void AnimatorComponent::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  animator_.SetController(controller_.get());
}

void AnimatorComponent::ApplyPose() {
  if (!controller_) return;
  const AnimationPose pose = animator_.CurrentPose();
  Transform& t = transform();
  if (pose.position) t.localPosition = *pose.position;
  if (pose.rotation) t.localRotation = math::Euler(*pose.rotation);
  if (pose.scale) t.localScale = *pose.scale;
}

void AnimatorComponent::Advance(float dt) {
  if (!controller_ || !animator_.enabled()) return;
  animator_.Update(dt);
  ApplyPose();
}

void AnimatorComponent::OnEnable() { ApplyPose(); }

void AnimatorComponent::FixedUpdate() {
  if (updateMode == UpdateMode::AnimatePhysics) Advance(Time::fixedDeltaTime());
}

void AnimatorComponent::Update() {
  if (updateMode == UpdateMode::Normal) Advance(Time::deltaTime());
  else if (updateMode == UpdateMode::UnscaledTime) Advance(Time::unscaledDeltaTime());
}

}  // namespace velora
