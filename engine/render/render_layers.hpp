#pragma once
// Object layers the renderer tells apart. Objects on UI belong to a model shown inside the UI
// (a shop tile's vehicle, a reward on its screen): the cameras of the 3D frame leave them out
// and the UI draws them in its own pass, over the panels beneath them.
#include <cstdint>

namespace velora {

struct RenderLayers {
  static constexpr int UI = 5;
  static constexpr uint32_t Bit(int layer) { return 1u << static_cast<uint32_t>(layer); }
  static constexpr uint32_t ALL = 0xffffffffu;
  // What a camera draws unless told otherwise: everything but the UI's models.
  static constexpr uint32_t WORLD = ALL & ~(1u << UI);
  static constexpr bool InMask(int layer, uint32_t mask) {
    return layer >= 0 && layer < 32 && (mask & Bit(layer)) != 0;
  }
};

}  // namespace velora
