#pragma once
// A developer control: shifts a list of scene objects by a fixed offset, each along its own
// local axes, in list order.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class Transform;

class MoveObjectTool : public ComponentOf<MoveObjectTool> {
 public:
  std::vector<Transform*> transforms;
  Vec3 moveAmount{0.0f};

  void MoveObject();
};

}  // namespace velora
