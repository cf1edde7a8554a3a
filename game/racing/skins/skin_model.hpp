#pragma once
// Builds an item's model tree from its content entry: primitive parts merged into one mesh per
// moving piece, so a vehicle draws as its body plus one mesh per wheel axle, and a rider as one
// mesh per bone.
#include <string>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace velora {

class ContentNode;
class GameObject;
class Transform;

class SkinModel {
 public:
  // One mesh of the node's `key` parts: each names a primitive ("mesh"), its place ("at"), its
  // turn (Euler "rotation", or "yaw" alone), its size and its colour. Fails on an empty list
  // unless `optional`; then returns none. Parts whose largest size is under `minPartSize` are
  // left out (a model's lower level of detail); none when that leaves nothing.
  static MeshPtr PartsMesh(const ContentNode& node, const char* key, bool optional = false, float minPartSize = 0.0f);
  // A child object of `parent` at a local position.
  static GameObject& Child(GameObject& parent, const std::string& name, const Vec3& localPosition = Vec3(0.0f));
  // A renderer of `mesh` on `object`, drawn with `material` (parts carry their colours in
  // their vertices; the skin content's plain material shows them).
  static void AddRenderer(GameObject& object, const MeshPtr& mesh, const MaterialPtr& material);
};

}  // namespace velora
