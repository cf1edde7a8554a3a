#pragma once
// What a pawn finds under it or runs into: ground surfaces (plain or speed boost), liquids and
// obstacles with the data the opponents steer around.
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_ref.hpp"

namespace velora {

class JumpRamp;

class Surface : public ComponentOf<Surface> {
 public:
  enum class SurfaceType { Normal = 0, SpeedBoost = 1 };
  SurfaceType type = SurfaceType::Normal;
  bool isGround = true;
  bool useAsFloor = false;
  bool isJumpRamp = false;
  bool wallCollisions = true;
  bool instaKill = false;
  SceneRef<JumpRamp> jumpRamp;  // the ramp on the same object when isJumpRamp

 protected:
  void Awake() override;
};

class Liquid : public ComponentOf<Liquid, Surface> {};

class Obstacle : public ComponentOf<Obstacle, Surface> {
 public:
  Vec3 addedBounceVelocity{0.0f};
  Vec3 avoidanceCenter{0.0f};
  float avoidanceRadius = 10.0f;
  Vec3 preferredAvoidanceDirection{0.0f};
};

}  // namespace velora
