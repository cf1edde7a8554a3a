#include "engine/render/static_batch.hpp"

#include <map>

#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"

namespace velora {

StaticBatch::StaticBatch() : alive_(std::make_shared<int>(0)) {}

// A cloned batch draws the same geometry under the same switches, with its own liveness.
StaticBatch::StaticBatch(const StaticBatch& other)
    : ComponentOf<StaticBatch>(other),
      mesh(other.mesh),
      material(other.material),
      parts_(other.parts_),
      alive_(std::make_shared<int>(0)) {}

bool StaticBatch::PartVisible(size_t index) const {
  const Part& part = parts_[index];
  if (part.sourceAlive.expired()) return false;
  return !part.source->gameObject().isDestroyed() && part.source->isActiveAndEnabled();
}

void StaticBatch::OnDestroy() { alive_.reset(); }

StaticBatching::Result StaticBatching::Combine(GameObject& root) {
  return CombineRenderers(root.GetComponentsInChildren<MeshRenderer>(true), root);
}

StaticBatching::Result StaticBatching::Combine(const std::vector<GameObject*>& objects, GameObject& root) {
  std::vector<MeshRenderer*> renderers;
  for (GameObject* o : objects)
    if (o) o->GetComponents(renderers);
  return CombineRenderers(renderers, root);
}

StaticBatching::Result StaticBatching::CombineRenderers(const std::vector<MeshRenderer*>& renderers,
                                                        GameObject& root) {
  // Group by material identity, in the order the materials are first met (a stable layout).
  std::vector<const Material*> order;
  std::map<const Material*, std::vector<MeshRenderer*>> groups;
  for (MeshRenderer* r : renderers) {
    if (!r->isStatic || !r->mesh || !r->sharedMaterial || r->isPartOfStaticBatch()) continue;
    if (r->gameObject().isDestroyed() || r->mesh->indices.empty() || r->mesh->positions.empty() || r->sharedMaterial->transparent()) continue;
    auto& group = groups[r->sharedMaterial.get()];
    if (group.empty()) order.push_back(r->sharedMaterial.get());
    group.push_back(r);
  }

  Result result;
  const Mat4 rootFromWorld = root.transform().worldToLocalMatrix();
  for (const Material* key : order) {
    const std::vector<MeshRenderer*>& group = groups[key];
    auto combined = std::make_shared<Mesh>();
    combined->name = "Combined Mesh (" + key->name + ")";
    size_t vertices = 0, indices = 0;
    for (const MeshRenderer* r : group) {
      vertices += r->mesh->positions.size();
      indices += r->mesh->indices.size();
    }
    combined->positions.reserve(vertices);
    combined->normals.reserve(vertices);
    combined->colors.reserve(vertices);
    combined->indices.reserve(indices);

    GameObject& holder = root.scene().CreateGameObject(combined->name, &root.transform());
    auto& batch = holder.AddComponent<StaticBatch>();
    batch.material = group.front()->sharedMaterial;
    for (MeshRenderer* r : group) {
      StaticBatch::Part part;
      part.source = r;
      part.sourceAlive = r->liveness();
      part.indexStart = static_cast<uint32_t>(combined->indices.size());
      part.indexCount = static_cast<uint32_t>(r->mesh->indices.size());
      combined->Append(*r->mesh, rootFromWorld * r->transform().localToWorldMatrix(), Vec4(1.0f), &part.bounds);
      batch.parts_.push_back(std::move(part));
      r->batch_ = batch.alive_;
    }
    batch.mesh = std::move(combined);
    ++result.batches;
    result.renderers += static_cast<int>(group.size());
  }
  return result;
}

}  // namespace velora
