#pragma once
// Levels of detail of one model. Each mesh renderer under the group that names a level
// (`MeshRenderer::lodLevel`, 0 the finest) belongs to it; the renderer draws, for each camera,
// only the level that fits how tall the group stands on the screen: the first level whose
// `screenRelativeHeights` entry the group reaches, none when it is under the last. ForceLevel
// switches that off and pins one level (its renderers on, every other level's off).
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class MeshRenderer;

class LodGroup : public ComponentOf<LodGroup> {
 public:
  // Per level, finest first: the least height on the screen (a fraction of the screen's
  // height) at which the level is drawn. Falling values; a last entry of 0 never culls.
  std::vector<float> screenRelativeHeights;
  float size = 1.0f;  // the model's height in the group's own units (scaled by its transform)

  // The level for a group standing `relativeHeight` of the screen tall; -1: none is drawn.
  int LevelFor(float relativeHeight) const;
  // How tall the group stands on a screen whose camera at `cameraPosition` has vertical field
  // of view `verticalFovDegrees`.
  float RelativeHeightFrom(const Vec3& cameraPosition, float verticalFovDegrees) const;
  // Picks the level for that camera (the renderer does this before it gathers the renderers).
  void ChooseFor(const Vec3& cameraPosition, float verticalFovDegrees);

  // Automatic switching off; the renderers of `level` on, those of every other level off.
  void ForceLevel(int level);
  bool switching() const { return switching_; }
  // The level chosen for the last camera, or the forced one.
  int currentLevel() const { return current_; }
  // Whether `renderer` (one of the group's) is drawn by the current choice.
  bool Shows(const MeshRenderer& renderer) const;
  // The group a renderer with a level belongs to: the nearest one above it, or none.
  static const LodGroup* Of(const MeshRenderer& renderer);

 private:
  bool switching_ = true;
  int current_ = 0;
};

}  // namespace velora
