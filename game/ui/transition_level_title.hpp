#pragma once
// The title of a transition (bonus) level, standing over the track ahead of the start in the
// world: it faces the camera turned to the camera's pitch only and fades in with distance, so it
// reads from afar and is gone before the rider passes under it.
#include "engine/scene/component.hpp"

namespace velora {

class Canvas;
class CanvasGroup;
class Scene;
class Transform;

class TransitionLevelTitle : public ComponentOf<TransitionLevelTitle> {
 public:
  static constexpr float FADE_START_DISTANCE = 20.0f;  // alpha 0 this close
  static constexpr float FADE_END_DISTANCE = 40.0f;    // alpha 1 from here on
  // Where the title stands: track units ahead of the start, world units over the floor.
  static constexpr float TRACK_POSITION = 70.0f;
  static constexpr float HEIGHT = 9.0f;

  CanvasGroup* canvasGroup = nullptr;
  Canvas* canvas = nullptr;
  Transform* canvasTransform = nullptr;  // taken at creation

  // The alpha at `distance` from the camera.
  static float AlphaAt(float distance);
  // Builds the title of the current bonus level over its track; none without a track.
  static TransitionLevelTitle* Create(Scene& scene);

 protected:
  void Awake() override;
  void LateUpdate() override;
};

}  // namespace velora
