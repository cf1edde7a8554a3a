#pragma once
// Bends the whole world down with distance from the camera: every scenery shader reads the
// global "_WorldCurvature" this sets when it wakes up.
#include "engine/scene/component.hpp"

namespace velora {

class CurvedWorld : public ComponentOf<CurvedWorld> {
 public:
  static constexpr const char* WORLD_CURVATURE = "_WorldCurvature";
  float curvature = 0.0003f;

 protected:
  void Awake() override;
};

}  // namespace velora
