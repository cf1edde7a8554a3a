/*
 * Steps the state machine each frame, samples its pose and writes it first to this object and then
 * to the bones below it. Positions are written as differences: the last offset is remembered and
 * just the change is added, so a rect keeps any move that other code made in between. Bones are
 * looked up on the first pose after a controller is set, and let go again when it is replaced.
 */
#include "engine/ui/ui_animator.hpp"

#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_graphic.hpp"

namespace velora {
namespace {

// A child is tested before its own children. One with the right name but no RectTransform is no
// match, yet the search still goes on beneath it.
RectTransform* FindBelow(Transform& root, const std::string& name) {
  for (Transform* child : root.children()) {
    if (child->gameObject().name == name)
      if (RectTransform* rect = child->gameObject().GetComponent<RectTransform>()) return rect;
    if (RectTransform* found = FindBelow(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

UiAnimator::UiAnimator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

// The copy shares the controller but starts with no bones, since the other's bones point into the
// other object's tree.
UiAnimator::UiAnimator(const UiAnimator& other) : ComponentOf<UiAnimator>(other), unscaledTime(other.unscaledTime) {
  SetController(other.controller_);
}

void UiAnimator::SetController(std::shared_ptr<const AnimatorController> controller) {
  // Bones of the old controller go back to where they were laid out.
  for (Bone& bone : bones_) {
    bone.rect->scale = bone.authoredScale;
    // Takes back the animation's share alone, so a layout change made meanwhile survives.
    bone.rect->anchoredPosition -= bone.offset;
  }
  bones_.clear();
  boneNames_.clear();
  bonesBound_ = false;
  controller_ = std::move(controller);
  // The animator gets a bare pointer; controller_ holds the shared ownership behind it.
  animator_.SetController(controller_.get());
}

void UiAnimator::BindBones() {
  // Set even if nothing is found, so the tree is not searched again every frame. A part added
  // later stays unbound until SetController runs.
  bonesBound_ = true;
  if (!controller_) return;
  for (const AnimatorController::State& state : controller_->states())
    for (const AnimationClip::BoneCurve& curve : state.clip.boneCurves()) {
      // A bone keyed in several states must be bound once: two entries would each add their own
      // offset, moving the rect by 20 for a key of 10.
      bool known = false;
      for (const std::string& name : boneNames_) known = known || name == curve.bone;
      if (known) continue;
      RectTransform* rect = FindBelow(transform(), curve.bone);
      if (!rect) continue;  // a screen without that part simply does not move it
      boneNames_.push_back(curve.bone);
      bones_.push_back(Bone{rect, rect->scale, Vec2(0.0f)});
    }
}

void UiAnimator::ApplyBones() {
  if (!bonesBound_) BindBones();
  if (bones_.empty()) return;
  const AnimatorController::State* state = animator_.CurrentState();
  const float time = animator_.CurrentClipTime();
  for (size_t b = 0; b < bones_.size(); ++b) {
    Bone& bone = bones_[b];
    const AnimationClip::BoneCurve* curve = nullptr;
    if (state)
      for (const AnimationClip::BoneCurve& c : state->clip.boneCurves())
        if (c.bone == boneNames_[b]) curve = &c;
    using Channel = AnimationClip::Channel;
    const std::optional<Vec3> scale = curve ? state->clip.SampleBone(*curve, Channel::Scale, time) : std::nullopt;
    const std::optional<Vec3> position = curve ? state->clip.SampleBone(*curve, Channel::Position, time) : std::nullopt;
    // With no curve or no scale key, the scale recorded at binding returns.
    bone.rect->scale = scale ? scale->x : bone.authoredScale;
    const Vec2 offset = position ? Vec2(position->x, position->y) : Vec2(0.0f);
    // Laid out at x = 100 with offsets of 10 and then 4, the rect stands at 110 and then at 104.
    bone.rect->anchoredPosition += offset - bone.offset;
    bone.offset = offset;
  }
}

bool UiAnimator::HasState(int stateId) const {
  if (!controller_) return false;
  for (const AnimatorController::State& state : controller_->states())
    if (state.id == stateId) return true;
  return false;
}

// Writes the pose without advancing time, so the object does not wait for its first Update to take
// it.
void UiAnimator::OnEnable() { ApplyPose(); }

void UiAnimator::Update() { Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void UiAnimator::Advance(float dt) {
  if (!controller_) return;
  animator_.Update(dt);
  ApplyPose();
}

void UiAnimator::ApplyPose() {
  if (!controller_) return;
  const AnimationPose pose = animator_.CurrentPose();
  RectTransform* rect = gameObject().GetComponent<RectTransform>();
  if (rect && pose.scale) rect->scale = pose.scale->x;
  if (rect && pose.position) {
    const Vec2 offset(pose.position->x, pose.position->y);
    rect->anchoredPosition += offset - offset_;
    offset_ = offset;
  }
  if (pose.color) {
    if (CanvasGroup* group = gameObject().GetComponent<CanvasGroup>()) {
      group->alpha = pose.color->w;
    } else if (UiGraphic* graphic = gameObject().GetComponent<UiGraphic>()) {
      graphic->color = *pose.color;
    }
  }
  ApplyBones();
}

}  // namespace velora
