/*
 * Measures how tall a model stands on a camera's screen and turns that into a level of detail.
 * ChooseFor stores the level and Shows compares renderers with it, so ChooseFor has to run for a
 * camera before Shows is asked about it. ForceLevel leaves that path and sets the renderers'
 * enabled flags instead.
 */
#include "engine/render/lod_group.hpp"

#include <cmath>

#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"

namespace velora {

int LodGroup::LevelFor(float relativeHeight) const {
  for (size_t i = 0; i < screenRelativeHeights.size(); ++i)
    if (relativeHeight >= screenRelativeHeights[i]) return static_cast<int>(i);
  return -1;
}

float LodGroup::RelativeHeightFrom(const Vec3& cameraPosition, float verticalFovDegrees) const {
  const Vec3 scale = transform().lossyScale();
  // The largest axis scale counts, and fabs keeps a mirrored group's height positive.
  const float height = size * std::fmax(std::fabs(scale.x), std::fmax(std::fabs(scale.y), std::fabs(scale.z)));
  const float distance = glm::length(transform().position() - cameraPosition);
  const float halfView = std::tan(0.5f * verticalFovDegrees * math::DEG2RAD);
  if (distance <= 1e-4f || halfView <= 0.0f) return 1.0f;
  // Height 2 at distance 10 with a 90 degree view gives 2 / (2 * 10 * 1) = 0.1.
  return height / (2.0f * distance * halfView);
}

void LodGroup::ChooseFor(const Vec3& cameraPosition, float verticalFovDegrees) {
  if (switching_) current_ = LevelFor(RelativeHeightFrom(cameraPosition, verticalFovDegrees));
}

void LodGroup::ForceLevel(int level) {
  switching_ = false;
  current_ = level;
  for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true))
    if (r->lodLevel >= 0 && Of(*r) == this) r->SetEnabled(r->lodLevel == level);
}

bool LodGroup::Shows(const MeshRenderer& renderer) const { return !switching_ || renderer.lodLevel == current_; }

const LodGroup* LodGroup::Of(const MeshRenderer& renderer) {
  // No pointers kept either way: renderers and groups come and go with their objects.
  return renderer.gameObject().GetComponentInParent<LodGroup>();
}

}  // namespace velora
