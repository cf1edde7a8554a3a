#pragma once
// Draws a shared mesh with one material at its object's transform. `material()` gives the
// renderer its own copy on first use (per-object colour changes); `sharedMaterial` is the
// material shared with every other renderer that uses it.
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class MeshRenderer : public ComponentOf<MeshRenderer> {
 public:
  MeshPtr mesh;
  MaterialPtr sharedMaterial;
  bool isStatic = false;      // may be merged into a static batch
  bool castsShadow = false;

  Material& material();       // makes the material this renderer's own
  bool hasOwnMaterial() const { return ownMaterial_; }

 private:
  bool ownMaterial_ = false;
};

}  // namespace velora
