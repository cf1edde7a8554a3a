#pragma once
// Static batching: the static mesh renderers under a root are merged into one mesh per
// material, drawn with as few draw calls as the visible parts allow. Each source renderer keeps
// its part of the batch: a part is drawn only while its renderer is on and in view, so
// switching a batched object off (distance culling, a broken prop) still hides it.
#include <memory>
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

  MeshPtr mesh;           // in the batch object's space
  MaterialPtr material;

  const std::vector<Part>& parts() const { return parts_; }
  // The part's renderer still exists, is enabled and its object is on.
  bool PartVisible(size_t index) const;

 protected:
  void OnDestroy() override;

 private:
  friend class StaticBatching;
  std::vector<Part> parts_;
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
