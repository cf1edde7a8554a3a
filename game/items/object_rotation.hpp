#pragma once
// Spins or pins an object: a fixed world orientation, a world spin in degrees per second that
// ignores the parent, or (the default) a turn in its own space by the angles every frame.
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class ObjectRotation : public ComponentOf<ObjectRotation> {
 public:
  float xAngle = 0.0f;
  float yAngle = 0.0f;
  float zAngle = 0.0f;
  bool staticRotation = false;
  bool independentRotation = false;

 protected:
  void Start() override;
  void Update() override;

 private:
  Quat runningRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace velora
