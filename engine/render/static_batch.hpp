#pragma once
// Static batching: the static mesh renderers under a root are merged into one mesh per
// material, drawn with as few draw calls as the visible parts allow. Each source renderer keeps
// its part of the batch: a part is drawn only while its renderer is on and in view, so
// switching a batched object off (distance culling, a broken prop) still hides it.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class GameObject;
class MeshRenderer;

class StaticBatch : public ComponentOf<StaticBatch> {
 public:
  struct Part {
    MeshRenderer* source = nullptr;  // valid only while sourceAlive has not expired
    std::weak_ptr<const int> sourceAlive;
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
    Bounds bounds;  // in the batch's own space
  };

  StaticBatch();
  StaticBatch(const StaticBatch& other);

  MaterialPtr material;

  // The merged geometry, in the batch object's space. It is put together when first asked for
  // (the renderer's first draw of the batch), from the parts' meshes placed as they stood when
  // they were batched: a run that never draws, like the headless one, never pays for it.
  const MeshPtr& mesh() const;
  // The parts with their bounds in the batch's space, which come with the merged geometry.
  const std::vector<Part>& parts() const;
  // The part's renderer still exists, is enabled and its object is on.
  bool PartVisible(size_t index) const;

 protected:
  void OnDestroy() override;

 private:
  friend class StaticBatching;
  void Merge() const;

  // What the merge appends for each part: its mesh and where it stood in the batch's space.
  struct Source {
    MeshPtr mesh;
    Mat4 batchFromMesh{1.0f};
  };
  std::string meshName_;
  size_t vertexCount_ = 0;
  size_t indexCount_ = 0;
  mutable MeshPtr mesh_;
  mutable std::vector<Part> parts_;
  mutable std::vector<Source> sources_;  // emptied by the merge
  std::shared_ptr<int> alive_;  // sources watch it to draw themselves again once the batch is gone
};

class StaticBatching {
 public:
  struct Result {
    int batches = 0;    // batch objects created
    int renderers = 0;  // source renderers merged
  };

  // Merges every static mesh renderer under `root` (switched-off ones included: they keep
  // their part and show when switched on) into one batch object per material, placed under
  // `root`. Transparent materials stay unbatched so they can still be sorted back to front;
  // renderers already in a batch are left alone, so a second call only adds new ones.
  static Result Combine(GameObject& root);
  // The same for the renderers on `objects` only (not their children), placed under `root`.
  static Result Combine(const std::vector<GameObject*>& objects, GameObject& root);

 private:
  static Result CombineRenderers(const std::vector<MeshRenderer*>& renderers, GameObject& root);
};

}  // namespace velora
