#pragma once
// GPU buffers kept per Mesh::id(): a mesh is uploaded the first time it is drawn, and its
// buffers are released once the last renderer has let go of the mesh. Holds no GL itself, so
// the bookkeeping is tested without a context.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/mesh.hpp"

namespace velora {

template <class Buffers>
class MeshBufferCache {
 public:
  // The buffers of `mesh`, made by `upload(const Mesh&) -> Buffers` on first use.
  template <class Upload>
  Buffers& Get(const MeshPtr& mesh, Upload&& upload) {
    auto it = entries_.find(mesh->id());
    if (it != entries_.end()) return it->second.buffers;
    ++uploads_;
    Entry entry{mesh, upload(*mesh)};
    return entries_.emplace(mesh->id(), std::move(entry)).first->second.buffers;
  }

  // Releases (through `release(Buffers&)`) the buffers of meshes that no longer exist.
  // Returns how many were released.
  template <class Release>
  int Collect(Release&& release) {
    int released = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (it->second.mesh.expired()) {
        release(it->second.buffers);
        it = entries_.erase(it);
        ++released;
      } else {
        ++it;
      }
    }
    return released;
  }

  // Releases everything (the context is going away).
  template <class Release>
  void Clear(Release&& release) {
    for (auto& [id, entry] : entries_) release(entry.buffers);
    entries_.clear();
  }

  size_t size() const { return entries_.size(); }
  uint64_t uploads() const { return uploads_; }

 private:
  struct Entry {
    std::weak_ptr<const Mesh> mesh;
    Buffers buffers;
  };
  std::unordered_map<uint64_t, Entry> entries_;
  uint64_t uploads_ = 0;
};

}  // namespace velora
