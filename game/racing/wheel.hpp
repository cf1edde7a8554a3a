#pragma once
// A spinning wheel (or axle) of a vehicle skin. It spins fast while its pawn accelerates,
// rolls with the ground speed when grounded and runs down in the air; a steered wheel also
// turns with the pawn's steering.
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class PawnSkin;
class Transform;

class Wheel : public ComponentOf<Wheel> {
 public:
  // The name the model's builder gives the spinning part under the wheel's object.
  static constexpr const char* SPIN_NAME = "Spin";

  Transform* wheelTransform = nullptr;  // the spinning part
  bool skidding = false;                // leaves skid marks
  bool turning = false;                 // a steered wheel
  float spinMultiplier = 1.0f;
  float radius = 0.1f;
  PawnSkin* skinOwner = nullptr;
  Transform* myTrans = nullptr;
  float spin = 0.0f;
  float spinSpeed = 0.0f;

  Wheel() = default;
  // Settings only: the copy binds its own transforms.
  Wheel(const Wheel& other);

  void UpdateGraphics(float dt);
  // Finds its own transform and spinning part (the builder's names).
  void Bind();

 protected:
  void Awake() override { Bind(); }
};

}  // namespace velora
