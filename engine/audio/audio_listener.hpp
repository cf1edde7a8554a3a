#pragma once
// Where the sound is heard from: the camera's position and rotation, and the overall volume.
#include "engine/core/math.hpp"

namespace velora {

class AudioListener {
 public:
  Vec3 position{0.0f, 0.0f, 0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float volume = 1.0f;
};

}  // namespace velora
