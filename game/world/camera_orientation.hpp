#pragma once
// One framing of the game camera: where it looks from relative to its target, how it is
// turned, how far it is pulled back and how wide it sees. An anchor, when set, replaces the
// player as the point the camera follows.
#include "engine/core/math.hpp"

namespace velora {

class Transform;

struct CameraOrientation {
  Vec3 offset{0.0f};                 // world-space offset added to the target position
  Vec3 rotation{51.0f, 0.0f, 0.0f};  // Euler degrees: pitch x, yaw y, roll z
  float distance = 8.0f;             // pull-back along the camera's own viewing axis
  float fieldOfView = 41.0f;         // vertical, degrees
  Transform* transform = nullptr;    // optional anchor

  CameraOrientation() = default;
  CameraOrientation(const Vec3& offset, const Vec3& rotation, float distance, float fieldOfView)
      : offset(offset), rotation(rotation), distance(distance), fieldOfView(fieldOfView) {}
  CameraOrientation(const CameraOrientation& other) = default;
  CameraOrientation& operator=(const CameraOrientation& other) = default;
};

}  // namespace velora
