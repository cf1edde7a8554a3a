#pragma once
// Puts an animation state machine on a scene object: owns an Animator running a shared
// controller, advances it with the game clock and writes the sampled pose (the clip's
// position, Euler rotation and scale keys) to the object's local transform. Channels the
// clip has no keys for are left to whoever else moves the object.
//
// Bones: the clips' bone curves move the objects of those names below this one. A bone a
// state has no keys for stands in its authored pose, and while a timed transition fades the
// bones blend from the state left to the state entered (positions and scales linearly,
// rotations by slerp), so a rider eases from one posture into the next. Colour keys are not applied
// here (a tint belongs to the object's renderer and its owner); they are in
// animator().CurrentPose().
//
// Moving colliders: give the object a kinematic Rigidbody and use AnimatePhysics, so the
// pose changes in the fixed step and the body sweeps from one step's pose to the next.
//
// The state machine keeps its state while the object is switched off and goes on from there
// when it is switched on again. A clone (a template instance) runs the same controller from
// its default state, with its own parameters.
#include <memory>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class AnimatorComponent : public ComponentOf<AnimatorComponent> {
 public:
  enum class UpdateMode {
    Normal,          // every frame, by the scaled frame time
    AnimatePhysics,  // every fixed step, by the fixed step
    UnscaledTime,    // every frame, by the real frame time (menus while the game is paused)
  };

  AnimatorComponent() = default;
  explicit AnimatorComponent(std::shared_ptr<const AnimatorController> controller, UpdateMode mode = UpdateMode::Normal);
  AnimatorComponent(const AnimatorComponent& other);

  // Restarts the machine on `controller` (none: nothing plays and nothing is applied).
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  Animator& animator() { return animator_; }
  const Animator& animator() const { return animator_; }

  UpdateMode updateMode = UpdateMode::Normal;

  // Writes the current pose to the transform. The hooks call it after every advance.
  void ApplyPose();

 protected:
  void OnEnable() override;  // the pose at once: no frame is drawn at the authored placement
  void FixedUpdate() override;
  void Update() override;

 private:
  struct Bone {
    Transform* transform = nullptr;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
  };
  struct Sampled {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };

  void Advance(float dt);
  // Finds the bones the controller's clips name, once per controller, remembering the pose
  // each is authored in.
  void BindBones();
  Sampled SampleBone(size_t bone, int stateIndex, float clipTime) const;
  void ApplyBones();

  std::shared_ptr<const AnimatorController> controller_;
  Animator animator_;
  std::vector<Bone> bones_;
  // Per state, per bone: the index of the state's curve for it, or -1.
  std::vector<std::vector<int>> curveOf_;
  bool bonesBound_ = false;
};

}  // namespace velora
