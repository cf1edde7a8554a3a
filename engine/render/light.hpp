#pragma once
// A directional light shining along its object's forward. The renderer lights scenery with the
// first active one (a soft default from above when the scene has none).
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class Light : public ComponentOf<Light> {
 public:
  Vec4 color{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity = 1.0f;

  static constexpr float DEFAULT_PITCH = 50.0f;  // degrees below the horizon
  static constexpr float DEFAULT_YAW = -30.0f;
  static Vec3 DefaultDirection();
};

}  // namespace velora
