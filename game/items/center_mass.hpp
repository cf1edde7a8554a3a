#pragma once
// Moves a body's centre of mass where its model needs it (a top-heavy barrel, a low cone).
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_ref.hpp"

namespace velora {

class Rigidbody;

class CenterMass : public ComponentOf<CenterMass> {
 public:
  SceneRef<Rigidbody> rb;  // the body on this object when left empty
  Vec3 massCenter{0.0f};

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace velora
