#pragma once
// Which of the 32 physics layers collide with each other. Every pair collides until told
// otherwise; the matrix is symmetric.
#include <array>
#include <cstdint>

namespace velora {

class LayerMatrix {
 public:
  static constexpr int LAYER_COUNT = 32;
  static constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;

  static constexpr uint32_t Bit(int layer) { return 1u << static_cast<uint32_t>(layer); }
  static constexpr bool IsValidLayer(int layer) { return layer >= 0 && layer < LAYER_COUNT; }

  LayerMatrix() { rows_.fill(ALL_LAYERS); }

  void SetIgnore(int a, int b, bool ignore) {
    if (ignore) {
      rows_[a] &= ~Bit(b);
      rows_[b] &= ~Bit(a);
    } else {
      rows_[a] |= Bit(b);
      rows_[b] |= Bit(a);
    }
  }
  bool Collides(int a, int b) const { return (rows_[a] & Bit(b)) != 0; }
  // Layers that collide with at least one of the layers set in `layerBits`.
  uint32_t CollisionMask(uint32_t layerBits) const {
    uint32_t mask = 0;
    for (int layer = 0; layer < LAYER_COUNT; ++layer)
      if (layerBits & Bit(layer)) mask |= rows_[layer];
    return mask;
  }

 private:
  std::array<uint32_t, LAYER_COUNT> rows_;
};

}  // namespace velora
