/*
 * Groups eligible static renderers by material and gives each group a holder object under the
 * root. Its batch records index ranges and placements at once but leaves the geometry to the first
 * mesh() or parts() call. Until then parts_ and sources_ run in parallel, index for index.
 * Liveness tokens link both sides: a part watches its renderer, and the renderer watches its
 * batch.
 */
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
      material(other.material),
      meshName_(other.meshName_),
      vertexCount_(other.vertexCount_),
      indexCount_(other.indexCount_),
      mesh_(other.mesh_),
      parts_(other.parts_),
      sources_(other.sources_),
      alive_(std::make_shared<int>(0)) {}

const MeshPtr& StaticBatch::mesh() const {
  Merge();
  return mesh_;
}

const std::vector<StaticBatch::Part>& StaticBatch::parts() const {
  Merge();
  return parts_;
}

void StaticBatch::Merge() const {
  // A set mesh_ marks the merge as done. Sources are gone by then, so a second pass would have
  // nothing to append.
  if (mesh_) return;
  auto combined = std::make_shared<Mesh>();
  combined->name = meshName_;
  combined->positions.reserve(vertexCount_);
  combined->normals.reserve(vertexCount_);
  combined->colors.reserve(vertexCount_);
  combined->indices.reserve(indexCount_);
  // Appending in sources_ order is what makes each part's indexStart, worked out while combining,
  // match the merged indices; this step also fills the part's bounds.
  for (size_t i = 0; i < sources_.size(); ++i)
    combined->Append(*sources_[i].mesh, sources_[i].batchFromMesh, Vec4(1.0f), &parts_[i].bounds);
  mesh_ = std::move(combined);
  sources_.clear();
  sources_.shrink_to_fit();
}

// Reads parts_ without merging, since visibility needs no bounds. The index is unchecked and must
// be below the number of parts.
bool StaticBatch::PartVisible(size_t index) const {
  const Part& part = parts_[index];
  // Must come first: source is a raw pointer that may be followed only while this token lives.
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
    // An empty group means a material not met before, so order lists it once. Walking the map
    // instead would order batches by pointer value, which can differ between runs.
    auto& group = groups[r->sharedMaterial.get()];
    if (group.empty()) order.push_back(r->sharedMaterial.get());
    group.push_back(r);
  }

  Result result;
  const Mat4 rootFromWorld = root.transform().worldToLocalMatrix();
  for (const Material* key : order) {
    const std::vector<MeshRenderer*>& group = groups[key];
    std::string name = "Combined Mesh (" + key->name + ")";
    GameObject& holder = root.scene().CreateGameObject(name, &root.transform());
    auto& batch = holder.AddComponent<StaticBatch>();
    batch.material = group.front()->sharedMaterial;
    batch.meshName_ = std::move(name);
    batch.parts_.reserve(group.size());
    batch.sources_.reserve(group.size());
    size_t indexEnd = 0;  // where the merge will have put the indices so far: whole triangles only
    for (MeshRenderer* r : group) {
      StaticBatch::Part part;
      part.source = r;
      part.sourceAlive = r->liveness();
      part.indexStart = static_cast<uint32_t>(indexEnd);
      part.indexCount = static_cast<uint32_t>(r->mesh->indices.size());
      // Integer division drops a trailing partial triangle: after a first mesh of 7 indices the
      // next part starts at 6.
      indexEnd += r->mesh->indices.size() / 3 * 3;
      batch.vertexCount_ += r->mesh->positions.size();
      batch.indexCount_ += r->mesh->indices.size();
      batch.sources_.push_back({r->mesh, rootFromWorld * r->transform().localToWorldMatrix()});
      batch.parts_.push_back(std::move(part));
      r->batch_ = batch.alive_;
    }
    ++result.batches;
    result.renderers += static_cast<int>(group.size());
  }
  return result;
}

}  // namespace velora
