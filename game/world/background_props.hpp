#pragma once
// The anchors of the background scenery. The object travels with the camera along the track
// (the camera moves it every step), so the scenery under it stays on the horizon.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class Transform;

class BackgroundProps : public ComponentOf<BackgroundProps> {
 public:
  std::vector<Transform*> envPropSpawnPoints;  // anchors; the world drops ones that are gone

  BackgroundProps() = default;
  BackgroundProps(const BackgroundProps& other) : ComponentOf<BackgroundProps>(other) {}

  // The anchors that still exist: still children of this object and not being destroyed.
  // Pointers are compared, never followed, so an anchor that is gone is simply left out.
  std::vector<Transform*> LiveAnchors() const;

  // Anchor objects "Anchor0".."AnchorN" under this object at the given local positions.
  void CreateAnchors(const std::vector<Vec3>& localPositions);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace velora
