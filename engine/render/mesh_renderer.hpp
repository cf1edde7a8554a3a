#pragma once
// Draws a shared mesh with one material at its object's transform. `material()` gives the
// renderer its own copy on first use (per-object colour changes); `sharedMaterial` is the
// material shared with every other renderer that uses it.
#include <memory>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class StaticBatch;

class MeshRenderer : public ComponentOf<MeshRenderer> {
 public:
  MeshRenderer() = default;
  // A copy is a fresh renderer: it takes the settings, not the batch membership, and makes its
  // own material again on its first material() call.
  MeshRenderer(const MeshRenderer& other);

  MeshPtr mesh;
  MaterialPtr sharedMaterial;
  bool isStatic = false;      // may be merged into a static batch
  bool castsShadow = false;
  // The level of detail this renderer draws for its model's LodGroup (0 the finest); -1: it
  // belongs to no level and is drawn whatever the group chooses.
  int lodLevel = -1;

  Material& material();       // makes the material this renderer's own
  bool hasOwnMaterial() const { return ownMaterial_; }

  // True once a static batch draws this renderer's geometry; the renderer is then skipped
  // on its own but still switches its part of the batch on and off.
  bool isPartOfStaticBatch() const;

 private:
  friend class StaticBatch;
  friend class StaticBatching;

  // Lets a batch notice that this renderer has been freed.
  std::weak_ptr<const int> liveness();

  bool ownMaterial_ = false;
  std::shared_ptr<int> alive_;       // made when a batch first refers to this renderer
  std::weak_ptr<const int> batch_;   // the batch's liveness
};

}  // namespace velora
