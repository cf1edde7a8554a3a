#pragma once
// Collectibles on the track: the base item, coins, chest keys and power-up boxes. Only the
// player collects, by driving through an item's trigger volume; the track places them, marks
// finish keys and hides the ones no longer wanted. A collected item flies to the vehicle and
// vanishes (a coin vanishes at once); an unwanted one plays its "Disappear" and goes.
#include <functional>

#include "engine/scene/component.hpp"
#include "engine/scene/scene_ref.hpp"
#include "engine/scene/template.hpp"
#include "game/items/power_up.hpp"
#include "game/track/content_item.hpp"

namespace velora {

class AnimatorComponent;
class Collider;
class MagnetPowerUp;
class PawnView;
class Track;
class TrackPiece;
class Transform;

class Item : public ComponentOf<Item, ContentItem> {
 public:
  static constexpr const char* COLLECT_TRIGGER = "Collect";
  static constexpr const char* DISAPPEAR_TRIGGER = "Disappear";
  static constexpr float FLY_IN_RATE = 3.0f;  // of the fly-in per second (about 1/3 s)

  // Found when the item wakes unset: the animator of its "Graphics" child (none is fine) and
  // its own pick-up volume.
  AnimatorComponent* animator = nullptr;
  Collider* collider = nullptr;
  float disappearDuration = 0.5f;  // seconds of the disappear animation before switching off
  bool canCollect = true;
  bool collected = false;          // set once, never cleared

  Item() = default;
  Item(const Item& other)
      : ComponentOf<Item, ContentItem>(other), disappearDuration(other.disappearDuration) {}

  // Marks the item collected and starts its collect sequence; nothing when it was told to
  // disappear or is already collected.
  virtual void Collect(PawnView& pawn);
  // Stops the item from being collected and switches it off: at once when it is already off,
  // after `disappearDuration` when it is on. Nothing when it was told before.
  virtual void Disappear();
  // Turns the item to face the camera.
  void LookAtCamera();

 protected:
  void Awake() override;
  // After collection: flies in an arc to just above the pawn, shrinking, then switches off.
  virtual Sequence CollectSequence(PawnView& pawn);
  void SetTrigger(const char* trigger);

 private:
  Sequence DisappearSequence();
};

class Coin : public ComponentOf<Coin, Item> {
 public:
  static constexpr float SPIN_RATE = 200.0f;  // degrees per second of game time
  static constexpr int SPIN_FRAME_GAP = 4;    // the spin is set every fourth frame
  static constexpr float PULL_RATE = 5.0f;    // of the magnet's pull per second (about 0.2 s)

  // The model ("Graphics"): it spins, and the collect effect starts at it.
  Transform* graphicsHolder = nullptr;
  bool distanceCollecting = false;      // pulled by a magnet

  Coin() = default;
  Coin(const Coin& other) : ComponentOf<Coin, Item>(other) {}

  // Pays the pawn the coin bonus upgrade's value and switches the coin off at once; a coin
  // pays once, even when something switches it on again. The player hears and feels it.
  void Collect(PawnView& pawn) override;
  Kind kind() const override { return Kind::Coin; }
  // The magnet's pull: the coin's volume goes off and it flies to the magnet's centre in
  // about 0.2 s, collected on arrival. Should the magnet end on the way, the coin stays
  // where it stopped, never to be collected.
  void DistanceCollect(MagnetPowerUp& magnet);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  Sequence SpinSequence();
  Sequence PullSequence(MagnetPowerUp& magnet);
  SequenceHandle spinSequence_;
  SequenceHandle pullSequence_;
};

class KeyPickup : public ComponentOf<KeyPickup, Item> {
 public:
  static constexpr int MAX_HELD_KEYS = 3;

  bool isFinishKey = false;  // belongs to the finish piece's content

  // The keys display fills this: a key flies from `from` to the slot of that index.
  static inline std::function<void(const Vec3& from, int slotIndex)> playKeyAddAnimation;

  KeyPickup() = default;
  KeyPickup(const KeyPickup& other) : ComponentOf<KeyPickup, Item>(other), isFinishKey(other.isFinishKey) {}

  // The player only: one more chest key (at most three held), counted for the race; then the
  // other keys the race no longer wants disappear, and the finish piece's coins are switched
  // off when this key is one of its own, on otherwise.
  void Collect(PawnView& pawn) override;
  Kind kind() const override { return Kind::Key; }
  void MarkFinishKey() override { isFinishKey = true; }

 protected:
  void LateUpdate() override { LookAtCamera(); }
  // No fly-in: the keys display takes over the key's flight.
  Sequence CollectSequence(PawnView& pawn) override;
};

class PowerupItem : public ComponentOf<PowerupItem, Item> {
 public:
  using PowerUpType = PowerUp::PowerUpType;
  PowerUpType type = PowerUpType::Generic;
  SceneRef<TrackPiece> parentTrackPiece;  // the piece it was spawned on

  PowerupItem() = default;
  PowerupItem(const PowerupItem& other) : ComponentOf<PowerupItem, Item>(other), type(other.type) {}

  // Counts the power-up for the race; the one that reaches the race's cap takes every other
  // uncollected box off the track, but for those on its own piece.
  void Collect(PawnView& pawn) override;
  Kind kind() const override { return Kind::PowerUp; }
  // Every box of the track not collected yet goes off, but for those on `exceptionPiece`.
  static void HideAllOnTrack(const Track& track, const TrackPiece* exceptionPiece);

 protected:
  void LateUpdate() override { LookAtCamera(); }
};

class Magnet : public ComponentOf<Magnet, PowerupItem> {
 public:
  static constexpr const char* IDLE_STATE = "Idle";

  Template magnetPowerUp;  // handed to the pawn

  Magnet() { type = PowerUpType::Magnet; }
  Magnet(const Magnet& other) : ComponentOf<Magnet, PowerupItem>(other), magnetPowerUp(other.magnetPowerUp) {}

  void Collect(PawnView& pawn) override;

 protected:
  // Boxes side by side bob out of step.
  void Awake() override;
};

class WeaponItem : public ComponentOf<WeaponItem, PowerupItem> {
 public:
  Template weaponSystem;  // handed to the pawn

  WeaponItem() { type = PowerUpType::Weapon; }
  WeaponItem(const WeaponItem& other) : ComponentOf<WeaponItem, PowerupItem>(other), weaponSystem(other.weaponSystem) {}

  void Collect(PawnView& pawn) override;
};

}  // namespace velora
