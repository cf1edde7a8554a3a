#pragma once
// Bends the whole world down with distance from the camera: every scenery shader reads the
// global "_WorldCurvature" this sets when it wakes up.
#include "engine/scene/component.hpp"

namespace velora {

class CurvedWorld : public ComponentOf<CurvedWorld> {
 public:
  static constexpr const char* WORLD_CURVATURE = "_WorldCurvature";
  float curvature = 0.0003f;

  CurvedWorld() = default;
  // The value given here is the one published on wake-up, which in a running scene happens as
  // the component is added, before any later assignment could reach it.
  explicit CurvedWorld(float worldCurvature) : curvature(worldCurvature) {}

 protected:
  void Awake() override;
};

}  // namespace velora
