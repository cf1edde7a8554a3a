#pragma once
// Low-poly unit shapes that authored props, items and decoration are made of. Each is built
// once per process and shared by every renderer that shows it.
#include <string_view>

#include "engine/render/mesh.hpp"

namespace velora {

struct PrimitiveMeshes {
  static MeshPtr Box();       // x, z in [-0.5, 0.5], y in [0, 1]: stands on its base
  static MeshPtr Wedge();     // a ramp: base [-0.5, 0.5] x [0, 1] in z, rising to height 1 at z = 1
  static MeshPtr Cylinder();  // radius 0.5 about y, y in [0, 1], eight sides
  static MeshPtr Cone();      // base radius 0.5 at y = 0, tip at y = 1, eight sides
  static MeshPtr Disc();      // a coin: radius 0.5 about z, thickness 0.2, centred
  static MeshPtr Gem();       // an octahedron of radius 0.5, centred
  // By name ("Box", "Wedge", "Cylinder", "Cone", "Disc", "Gem"); none for an unknown name.
  static MeshPtr ByName(std::string_view name);
};

}  // namespace velora
