#pragma once
// Floating scenery debris: each piece bobs up and down on its own phase, height and speed,
// swaying slightly toward the cluster's centre.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class Transform;

class StageDebrisClusterAnimator : public ComponentOf<StageDebrisClusterAnimator> {
 public:
  struct DebrisPiece {
    Transform* transform = nullptr;
    Vec3 initialLocalPosition{0.0f};
    Quat initialLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float timeOffset = 0.0f;
    float bobHeight = 0.0f;
    float speed = 0.0f;
  };

  std::vector<Transform*> pieceTransforms;

  const std::vector<DebrisPiece>& pieces() const { return pieces_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::vector<DebrisPiece> pieces_;
};

}  // namespace velora
