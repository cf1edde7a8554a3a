#pragma once
// An animation state machine on a UI object: the clips' scale keys set the RectTransform's
// uniform scale (their x), position keys move it from where its layout puts it (x, y in canvas
// units), and colour keys set the alpha of the object's CanvasGroup (or, without one, the
// colour of its graphic). It runs on real time by default, so menus animate while the game
// is paused. Channels a state's clip has no keys for are left alone.
//
// Bones: a clip's bone curves move the UI objects of those names below this one (the first
// found, depth first): scale keys set their uniform scale, position keys move them from their
// layout place. A bone the current state has no keys for stands at its authored scale and
// place, so one state machine can animate the parts of a screen (a panel's content shrinking
// away while a label pops in). Bones are found once, when the pose is first written, and must
// live as long as the animator.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class RectTransform;

class UiAnimator : public ComponentOf<UiAnimator> {
 public:
  UiAnimator() = default;
  explicit UiAnimator(std::shared_ptr<const AnimatorController> controller);
  UiAnimator(const UiAnimator& other);

  void SetController(std::shared_ptr<const AnimatorController> controller);
  Animator& animator() { return animator_; }
  const Animator& animator() const { return animator_; }
  // Whether the controller has a state of that name (Play on an unknown one is a content fault).
  bool HasState(int stateId) const;

  bool unscaledTime = true;

  // Advances by `dt` seconds and writes the pose; the frame hook calls it.
  void Advance(float dt);
  void ApplyPose();

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  struct Bone {
    RectTransform* rect = nullptr;
    float authoredScale = 1.0f;
    Vec2 offset{0.0f};  // the position keys' last offset, taken back before the next
  };
  void BindBones();
  void ApplyBones();

  std::shared_ptr<const AnimatorController> controller_;
  Animator animator_;
  Vec2 offset_{0.0f};  // the position keys' last offset, taken back before the next
  std::vector<Bone> bones_;
  std::vector<std::string> boneNames_;  // parallel to bones_
  bool bonesBound_ = false;
};

}  // namespace velora
