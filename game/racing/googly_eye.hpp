#pragma once
// A googly eye: the pupil rolls in the eye's plane, pulled by gravity and thrown about by the
// head's own motion, and bounces off the rim. Runs after all frame updates, and only near the
// camera.
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class Transform;

class GooglyEye : public ComponentOf<GooglyEye> {
 public:
  Transform* eye = nullptr;    // the pupil
  Transform* space = nullptr;  // gives the eye's plane (its x and y axes)
  float speed = 1.0f;
  float gravityMultiplier = 1.0f;
  float bounciness = 0.4f;
  float maxDistance = 0.4f;
  Vec3 origPosition{0.0f};
  Vec3 velocity{0.0f};
  Vec3 lastPosition{0.0f};

  GooglyEye() = default;
  // Settings only: a copy binds its own pupil and plane by the builder's names.
  GooglyEye(const GooglyEye& other);

  // One step of `dt` seconds with the world's `gravity` (the frame hook passes the frame time).
  void Step(float dt, const Vec3& gravity);

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  bool started_ = false;
};

}  // namespace velora
