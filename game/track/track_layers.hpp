#pragma once
// Physics layers of the track's objects. The pawns cast their platform ray against GROUND and
// PROP, their wall rays against PROP; the pipe itself is implicit for living pawns, its mesh on
// TRACK only catches what flies (dead pawns, thrown props).
namespace velora {

struct TrackLayers {
  static constexpr int DEFAULT = 0;
  static constexpr int TRACK = 8;     // pipe lanes of the pieces
  static constexpr int GROUND = 9;    // platforms and jump ramps
  static constexpr int PROP = 10;     // props and obstacles
  static constexpr int PICKUP = 11;   // coin, key and power-up trigger volumes
  static constexpr int LIQUID = 12;   // liquid trigger volumes
};

}  // namespace velora
