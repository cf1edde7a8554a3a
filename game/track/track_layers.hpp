#pragma once
// Physics layers of the track's objects. The pawns cast their platform and wall rays against
// the layers the registry lists as ground (platforms, props and loose objects); the pipe
// itself is implicit for living pawns, its mesh on TRACK only catches what flies (dead pawns,
// thrown props). LOOSE_OBJECT is the layer the player's contacts push along (props that fly
// when hit).
#include <cstdint>
#include <optional>
#include <string>

namespace velora {

struct TrackLayers {
  static constexpr int DEFAULT = 0;
  static constexpr int TRACK = 8;          // pipe lanes of the pieces
  static constexpr int GROUND = 9;         // platforms, jump ramps and speed pads
  static constexpr int PROP = 10;          // props and obstacles that stay put
  static constexpr int LOOSE_OBJECT = 11;  // props on a dynamic body
  static constexpr int LIQUID = 12;        // liquid trigger volumes
  static constexpr int PICKUP = 13;        // coin, key and power-up trigger volumes

  // The layer of a name as content writes it ("Track", "Ground", "Prop", "LooseObject",
  // "Liquid", "Pickup", "Default"); none for another name.
  static std::optional<int> FromName(const std::string& name) {
    struct Named {
      const char* name;
      int layer;
    };
    static constexpr Named NAMES[] = {{"Default", DEFAULT}, {"Track", TRACK},          {"Ground", GROUND}, {"Prop", PROP},
                                      {"LooseObject", LOOSE_OBJECT}, {"Liquid", LIQUID}, {"Pickup", PICKUP}};
    for (const Named& n : NAMES)
      if (name == n.name) return n.layer;
    return std::nullopt;
  }
  static constexpr uint32_t Bit(int layer) { return 1u << static_cast<uint32_t>(layer); }
};

}  // namespace velora
