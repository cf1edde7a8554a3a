/*
 * Looks up transforms by name and reads a rotation off a world matrix, whose axes keep mirroring.
 */
#include "engine/scene/scene_search.hpp"

namespace velora {

Transform* FindInTree(const Transform& root, std::string_view name) {
  for (Transform* child : root.children()) {
    if (child->gameObject().name == name) return child;
    if (Transform* found = FindInTree(*child, name)) return found;
  }
  return nullptr;
}

Quat FrameRotation(const Transform& transform) {
  const Mat4 m = transform.localToWorldMatrix();
  const Vec3 forward(m[2]);
  const Vec3 up(m[1]);
  // A forward axis of zero length cannot be normalized, so the stored rotation answers instead.
  if (glm::dot(forward, forward) < 1e-12f) return transform.rotation();
  return math::LookRotation(glm::normalize(forward), glm::normalize(up));
}

}  // namespace velora
