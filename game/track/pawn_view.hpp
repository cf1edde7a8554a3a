#pragma once
// What the track and the items on it see of a racer: where it is on the path, whether it still
// rides, and the few things they do to it (hand it coins or a power-up, knock it out, name it,
// start it). Pawn (game/racing) is the one implementation; the state here is its own, kept
// where the lower layers can read it.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/sequence/sequence.hpp"

namespace velora {

class PowerUp;
class Template;
class Track;
class TrackPiece;
class Transform;

class PawnView : public Component {
 public:
  enum class DeathType { None = 0, Explosion = 1, BruhGrab = 2, Fallout = 3, WallSplat = 4 };

  PawnView() = default;
  // A clone starts from the defaults: this is run-time state, never a template value.
  PawnView(const PawnView& other) : Component(other) {}

  // Run-time state, in path space (see Pawn).
  Track* track = nullptr;
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};
  Vec3 worldSpaceVelocity{0.0f};
  Transform* pathSpace = nullptr;  // follows the track frame at the pawn's z
  Quat pathLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
  TrackPiece* currentTrackPiece = nullptr;
  TrackPiece* nextTrackPiece = nullptr;
  float pitch = 0.0f;
  bool driving = false;
  bool dead = false;
  int racePosition = 0;
  float addedDownhillMaxSpeed = 0.0f;
  PowerUp* powerUp = nullptr;  // the one power-up held (a child of the graphics holder)
  bool powerUpActive = false;  // whether it counts as active

  virtual bool IsPlayer() const = 0;
  virtual bool IsOpponent() const = 0;
  virtual void AddCoins(float amount) = 0;
  // Weapon hits the player dealt count towards its combo; other racers keep no combo.
  virtual void AddCombo(int /*amount*/) {}
  virtual void Death(const Vec3& ragdollVelocity, DeathType type) = 0;
  // One power-up at a time: taking one replaces the one held.
  virtual void SetMagnet(const Template& magnetTemplate) = 0;
  virtual void SetWeapon(const Template& weaponTemplate) = 0;
  virtual void RemoveMagnet() = 0;
  virtual void RemoveWeapon() = 0;
  // The point a held weapon circles: the vehicle's centre, else the pawn itself.
  virtual const Transform& CenterPivot() const = 0;

  // Placing on the track.
  virtual void SetPositionOnTrack(const Vec3& newPosition) = 0;
  virtual void SetPawnName(const std::string& newName) = 0;
  virtual void RefreshRaceProgress() = 0;
  virtual void SetZDamping(bool setWithLerp) = 0;
  virtual void StartRacing(float delay) = 0;
  virtual void ToggleRewardObject(bool toggle) = 0;

  // Makes, all at once and at load, the frames of the sequences every one of `pawns` may start
  // in the fixed step, and lets them go unstarted: the kept frames then serve the race however
  // many riders die or finish together.
  static void MakeSequenceFramesReady(const std::vector<PawnView*>& pawns);

 protected:
  static constexpr size_t SEQUENCES_PER_PAWN = 3;
  // Adds this pawn's SEQUENCES_PER_PAWN sequences, unstarted.
  virtual void AddUnstartedSequences(std::vector<Sequence>& into) = 0;
};

}  // namespace velora
