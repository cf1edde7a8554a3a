#pragma once
// Collectibles on the track: the base item, coins, chest keys and power-up boxes. Only the
// player collects, by driving through an item's trigger volume; the track places them, marks
// finish keys and hides the ones no longer wanted.
#include "engine/scene/component.hpp"
#include "game/track/scene_ref.hpp"

namespace velora {

class Pawn;
class TrackPiece;
class Transform;

class Item : public ComponentOf<Item> {
 public:
  static constexpr float FLY_IN_RATE = 3.0f;  // of the fly-in per second (about 1/3 s)

  float disappearDuration = 0.5f;  // seconds of the disappear animation before switching off
  bool canCollect = true;
  bool collected = false;          // set once, never cleared

  // Marks the item collected and starts its collect sequence; nothing when it was told to
  // disappear or is already collected.
  virtual void Collect(Pawn& pawn);
  // Stops the item from being collected and switches it off: at once when it is already off,
  // after `disappearDuration` when it is on. Nothing when it was told before.
  void Disappear();

 protected:
  // After collection: flies in an arc to just above the pawn, shrinking, then switches off.
  virtual Sequence CollectSequence(Pawn& pawn);
};

class Coin : public ComponentOf<Coin, Item> {
 public:
  bool distanceCollecting = false;  // pulled by a magnet

  // Pays the pawn the coin bonus upgrade's value and switches the coin off at once; a coin
  // pays once, even when something switches it on again.
  void Collect(Pawn& pawn) override;
};

class KeyPickup : public ComponentOf<KeyPickup, Item> {
 public:
  bool isFinishKey = false;  // belongs to the finish piece's content

  // The player only: one more chest key (at most three held), counted for the race; then the
  // other keys the race no longer wants disappear, and the finish piece's coins are switched
  // off when this key is one of its own, on otherwise.
  void Collect(Pawn& pawn) override;

 protected:
  Sequence CollectSequence(Pawn& pawn) override;
};

class PowerupItem : public ComponentOf<PowerupItem, Item> {
 public:
  // Same values as the power-up kinds the spawners ask for.
  enum class PowerUpType { Generic = 0, Weapon = 1, Magnet = 2 };
  PowerUpType type = PowerUpType::Generic;
  SceneRef<TrackPiece> parentTrackPiece;  // the piece it was spawned on

  // Not collectable yet: its pick-up comes with the power-ups it hands over.
  void Collect(Pawn& /*pawn*/) override {}
};

}  // namespace velora
