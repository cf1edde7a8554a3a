/*
 * Connects an Animator to the scene: one of the two update hooks advances it, then the sampled
 * pose is written to the object's own transform and to the bones below it. Bones are looked up by
 * name when a pose is first applied for a controller, and their local poses are recorded then as
 * the fallback for unkeyed channels. Changing the controller restores those poses and drops the
 * bindings. The root takes the entered state's pose directly, while bones blend during a fade.
 */
#include "engine/anim/animator_component.hpp"

#include <string>

#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"

namespace velora {
namespace {

// Depth first, so a match deep under an earlier child wins over a later sibling. The root itself
// is never matched.
Transform* FindBelow(Transform& root, const std::string& name) {
  for (Transform* child : root.children()) {
    if (child->gameObject().name == name) return child;
    if (Transform* found = FindBelow(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

AnimatorComponent::AnimatorComponent(std::shared_ptr<const AnimatorController> controller, UpdateMode mode)
    : updateMode(mode) {
  SetController(std::move(controller));
}

// The animator starts fresh, with default speed and enabled, and the bones are left unbound so
// that they are looked up below the new object, not the other's.
AnimatorComponent::AnimatorComponent(const AnimatorComponent& other)
    : ComponentOf<AnimatorComponent>(other), updateMode(other.updateMode) {
  // Not the other's parameters, state or listeners: those belong to the other object.
  SetController(other.controller_);
}

void AnimatorComponent::SetController(std::shared_ptr<const AnimatorController> controller) {
  // Bones bound for another controller go back to their authored pose first.
  for (const Bone& b : bones_) {
    b.transform->SetLocalPosition(b.position);
    b.transform->SetLocalRotation(b.rotation);
    b.transform->SetLocalScale(b.scale);
  }
  bones_.clear();
  curveOf_.clear();
  bonesBound_ = false;
  // This may free the old controller, so the animator's plain pointer to it is replaced straight
  // afterwards.
  controller_ = std::move(controller);
  animator_.SetController(controller_.get());
}

// Builds the bone list and the curve table. With curves {arm} in state 0 and {leg, arm} in state
// 1, the names are arm, leg and the rows {0, -1} and {1, 0}. If the model has no arm, only leg is
// bound and the rows are {-1} and {0}.
void AnimatorComponent::BindBones() {
  // Set even if no bone is found, so the search is not repeated on every pose.
  bonesBound_ = true;
  const auto& states = controller_->states();
  std::vector<std::string> names;
  for (const auto& s : states)
    for (const auto& curve : s.clip.boneCurves()) {
      bool known = false;
      for (const std::string& n : names) known = known || n == curve.bone;
      if (!known) names.push_back(curve.bone);
    }
  std::vector<int> kept;  // index in `names` of each bound bone
  for (size_t i = 0; i < names.size(); ++i) {
    Transform* t = FindBelow(transform(), names[i]);
    if (!t) continue;  // a model without that bone simply does not move it
    // This must happen before any bone is written, or a sampled pose would be recorded as the
    // authored one.
    bones_.push_back(Bone{t, t->localPosition, t->localRotation, t->localScale});
    kept.push_back(static_cast<int>(i));
  }
  curveOf_.assign(states.size(), std::vector<int>(bones_.size(), -1));
  for (size_t s = 0; s < states.size(); ++s) {
    const auto& curves = states[s].clip.boneCurves();
    for (size_t b = 0; b < bones_.size(); ++b)
      for (size_t c = 0; c < curves.size(); ++c)
        if (curves[c].bone == names[static_cast<size_t>(kept[b])]) curveOf_[s][b] = static_cast<int>(c);
  }
}

AnimatorComponent::Sampled AnimatorComponent::SampleBone(size_t bone, int stateIndex, float clipTime) const {
  const Bone& b = bones_[bone];
  // Starts from the authored pose and replaces channel by channel, so a curve with only rotation
  // keys keeps the authored position and scale.
  Sampled out{b.position, b.rotation, b.scale};
  if (stateIndex < 0) return out;
  const int curve = curveOf_[static_cast<size_t>(stateIndex)][bone];
  if (curve < 0) return out;
  const AnimationClip& clip = controller_->states()[static_cast<size_t>(stateIndex)].clip;
  const AnimationClip::BoneCurve& c = clip.boneCurves()[static_cast<size_t>(curve)];
  using Channel = AnimationClip::Channel;
  if (const auto p = clip.SampleBone(c, Channel::Position, clipTime)) out.position = *p;
  if (const auto r = clip.SampleBoneTurn(c, clipTime)) out.rotation = *r;
  if (const auto s = clip.SampleBone(c, Channel::Scale, clipTime)) out.scale = *s;
  return out;
}

void AnimatorComponent::ApplyBones() {
  if (!bonesBound_) BindBones();
  if (bones_.empty()) return;
  const auto stateIndex = [this](const AnimatorController::State* s) {
    // The animator returns pointers into this same states array, so the difference is the state's
    // index; it holds only while both use one controller.
    return s ? static_cast<int>(s - controller_->states().data()) : -1;
  };
  const int current = stateIndex(animator_.CurrentState());
  const int fading = stateIndex(animator_.FadingState());
  const float weight = animator_.BlendWeight();
  const float currentTime = animator_.CurrentClipTime();
  const float fadingTime = animator_.FadingClipTime();
  for (size_t b = 0; b < bones_.size(); ++b) {
    Sampled pose = SampleBone(b, current, currentTime);
    // The weight belongs to the entered state: at 0.25 a bone going from x = 0 to x = 4 stands at
    // 1. A state fading into itself also works, as the two samples have their own times.
    if (fading >= 0 && weight < 1.0f) {
      const Sampled from = SampleBone(b, fading, fadingTime);
      pose.position = glm::mix(from.position, pose.position, weight);
      pose.rotation = glm::slerp(from.rotation, pose.rotation, weight);
      pose.scale = glm::mix(from.scale, pose.scale, weight);
    }
    Transform& t = *bones_[b].transform;
    t.SetLocalPosition(pose.position);
    t.SetLocalRotation(pose.rotation);
    t.SetLocalScale(pose.scale);
  }
}

void AnimatorComponent::ApplyPose() {
  if (!controller_) return;
  const AnimationPose pose = animator_.CurrentPose();
  Transform& t = transform();
  if (pose.position) t.SetLocalPosition(*pose.position);
  // Both calls sample the same rotation channel at the same time, so a rotation in the pose means
  // the turn is there too.
  if (pose.rotation) t.SetLocalRotation(*animator_.CurrentTurn());
  if (pose.scale) t.SetLocalScale(*pose.scale);
  ApplyBones();
}

void AnimatorComponent::Advance(float dt) {
  if (!controller_ || !animator_.enabled()) return;
  // Listeners run inside this call and may change the state or the controller; ApplyPose then uses
  // what they left and checks the controller again.
  animator_.Update(dt);
  ApplyPose();
}

void AnimatorComponent::OnEnable() { ApplyPose(); }

// Each hook checks the mode, so time advances through only one of them; a changed `updateMode`
// counts from the next hook call.
void AnimatorComponent::FixedUpdate() {
  if (updateMode == UpdateMode::AnimatePhysics) Advance(Time::fixedDeltaTime());
}

void AnimatorComponent::Update() {
  if (updateMode == UpdateMode::Normal) Advance(Time::deltaTime());
  else if (updateMode == UpdateMode::UnscaledTime) Advance(Time::unscaledDeltaTime());
}

}  // namespace velora
