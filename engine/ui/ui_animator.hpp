#pragma once
// An animation state machine on a UI object: the clips' scale keys set the RectTransform's
// uniform scale (their x), position keys move it from where its layout puts it (x, y in canvas
// units), and colour keys set the alpha of the object's CanvasGroup (or, without one, the
// colour of its graphic). It runs on real time by default, so menus animate while the game
// is paused. Channels a state's clip has no keys for are left alone.
#include <memory>

#include "engine/anim/animator.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace velora {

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
  std::shared_ptr<const AnimatorController> controller_;
  Animator animator_;
  Vec2 offset_{0.0f};  // the position keys' last offset, taken back before the next
};

}  // namespace velora
