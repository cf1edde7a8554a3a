#pragma once
// Collectibles on the track: the base item, coins, chest keys and power-up boxes. What a pawn
// gets from collecting them comes with the pick-up rules; the track places them, marks finish
// keys and hides the ones no longer wanted.
#include "engine/scene/component.hpp"
#include "game/track/scene_ref.hpp"

namespace velora {

class TrackPiece;
class Transform;

class Item : public ComponentOf<Item> {
 public:
  float disappearDuration = 0.5f;  // seconds of the disappear animation before switching off
  bool canCollect = true;
  bool collected = false;          // set once, never cleared

  // Stops the item from being collected and switches it off: at once when it is already off,
  // after `disappearDuration` when it is on. Nothing when it was told before.
  void Disappear();
};

class Coin : public ComponentOf<Coin, Item> {
 public:
  bool distanceCollecting = false;  // pulled by a magnet
};

class KeyPickup : public ComponentOf<KeyPickup, Item> {
 public:
  bool isFinishKey = false;  // belongs to the finish piece's content
};

class PowerupItem : public ComponentOf<PowerupItem, Item> {
 public:
  // Same values as the power-up kinds the spawners ask for.
  enum class PowerUpType { Generic = 0, Weapon = 1, Magnet = 2 };
  PowerUpType type = PowerUpType::Generic;
  SceneRef<TrackPiece> parentTrackPiece;  // the piece it was spawned on
};

}  // namespace velora
