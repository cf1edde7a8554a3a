#pragma once
// One racer on the track, the base of the player and the opponents.
//
// A living pawn is moved by the game's own integration in path space, not by the rigid-body
// solver: x is the offset across the track (in HalfPipe mode the distance measured along the
// pipe's cross-section from the floor's centre line), y the height above the track's centre
// line, z the distance along the track in track units. An auxiliary "PathSpace" object follows
// the track frame at the pawn's z; every position and velocity here is in its axes.
//
// The ground is an implicit pipe: a flat floor 13.6 wide, curved side walls of radius 16 and a
// flat ceiling 32 up. Platforms (props, ramps) are found with one ray down; props in the way
// with a fan of short rays; other pawns by distance on the same track piece.
//
// The methods are spread over files by concern: pawn.cpp (lifecycle, step order, starting),
// pawn_path.cpp (path bracket, transform), pawn_motion.cpp (modes, pipe, holes, jumps),
// pawn_contacts.cpp (platform and wall rays, pawn contacts), pawn_speed.cpp (speed model,
// boosts, liquids, flips), pawn_death.cpp (deaths, ragdolls, respawn), pawn_power_up.cpp (the
// power-up held).
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/sequence/sequence.hpp"
#include "game/track/center_line.hpp"
#include "game/track/pawn_view.hpp"
#include "game/track/track_piece_content_types.hpp"

namespace velora {

class CharSkin;
class GameObject;
class JumpRamp;
class Liquid;
class PathNode;
class PawnEffects;
class PawnSkin;
class PowerUp;
class RewardObject;
class Template;
class Collider;
class Prop;
class Surface;
class Track;
class TrackPiece;
class Transform;
class Rigidbody;
struct RaycastHit;
struct TeamSkin;

class Pawn : public ComponentOf<Pawn, PawnView> {
 public:
  enum class PhysicsMode { Normal = 1, HalfPipe = 2 };
  using SegmentType = TrackPieceContentTypes::TrackPieceSegmentType;

  // The pipe's cross-section.
  static constexpr float SIDE_RAMP_START = PipeSection::FLOOR_HALF_WIDTH;
  static constexpr float SIDE_RAMP_RADIUS = PipeSection::WALL_RADIUS;
  static constexpr float SIDE_RAMP_DIAMETER = PipeSection::CEILING_HEIGHT;
  static constexpr float RAMP_START_TO_TOP_DISTANCE = PipeSection::CEILING_START;
  static constexpr float RADIUS = 2.0f;
  static constexpr float GROUND_RAY_LENGTH = 50.0f;
  static constexpr float MAX_TURN_ANGLE = 60.0f;
  static constexpr float BASE_ACCELERATION = 100.0f;
  // In Normal mode only the lower quarter of each wall exists, as a side ramp.
  static constexpr float NORMAL_MODE_X_LIMIT = 21.8f;

  // How the throttle drives the pawn; the racers' templates take it from their content
  // (racers.driving in content/track/registry.json).
  struct DriveTuning {
    float boostedThrottleShare = 0.1f;  // of the forward gain left above the base speed cap (downhill, speed lanes)
    float boostedBrake = 90.0f;         // forward speed lost per second above that cap while throttling
    float groundSideGain = 5.0f;        // times the heading's lateral gain, on the ground while racing
    float airSideGain = 3.0f;           // the same in the air in Normal mode
  };

  // Template values.
  DriveTuning driveTuning;
  // The pawn's own body and collider on its object: kinematic and on while it lives.
  Rigidbody* body = nullptr;
  Collider* collider = nullptr;
  float accelerationSpeed = 1.0f;
  int wallHitRayCount = 7;
  bool isStatic = false;
  Transform* infoPoint = nullptr;
  Transform* graphicsPivot = nullptr;
  Transform* graphicsHolder = nullptr;
  PawnEffects* effects = nullptr;

  // Where the pawn races (track, set by whoever spawns it, before SetPositionOnTrack), its
  // place on the path and the power-up it holds are PawnView's.

  // Path-space motion state.
  bool grounded = false;
  PhysicsMode physicsMode = PhysicsMode::HalfPipe;
  SegmentType currentGroundSegmentType = SegmentType::Normal;
  float direction = 0.0f;        // heading relative to the track, degrees
  float directionTarget = 0.0f;  // wanted heading, set by the controls or the driver
  float turnAmount = 0.0f;
  bool accelerating = false;
  bool skidding = false;
  bool charsAttached = true;
  bool flipping = false;
  bool inLiquid = false;
  bool speedBoost = false;
  bool groundSpeedBoost = false;
  bool raceFinished = false;
  bool beingGrabbed = false;
  float addedTempMaxSpeed = 0.0f;
  Vec3 cameraTargetPosition{0.0f};
  Quat forwardRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 pathLocalPosition{0.0f};
  Vec3 pathLocalFloorPosition{0.0f};
  Vec3 localSideRampPosition{0.0f};
  Quat localSideRampRotation{1.0f, 0.0f, 0.0f, 0.0f};
  TrackPiece* previousTrackPiece = nullptr;
  float raceProgress = 0.0f;
  float coins = 0.0f;
  PawnSkin* vehicleSkin = nullptr;
  std::vector<CharSkin*> charSkins;
  const TeamSkin* teamSkin = nullptr;  // none: the riders keep their own colours
  std::string pawnName;
  bool floorObjectFound = false;
  Surface* floorObject = nullptr;
  bool fallenFromFloorObject = false;
  Vec3 localVelocity{0.0f};
  float baseMaxSpeed = 0.0f;
  float roll = 0.0f;
  float lean = 0.0f;
  PathNode* previousPathNode = nullptr;
  PathNode* nextPathNode = nullptr;
  int flipCount = 0;
  float flipRot = 0.0f;
  float flipRotSpeed = 0.0f;
  float nextFlipGoal = -360.0f;
  Vec3 flipRotVec{0.0f};
  Vec3 localGroundNormal{0.0f, 1.0f, 0.0f};
  Vec3 floorLocalPoint{0.0f};
  Vec3 floorWorldPoint{0.0f};
  bool grabThrowing = false;
  float sideRampYT = 0.0f;
  bool cheapMode = false;
  float timeSinceSpeedBoostToggled = 0.0f;
  float timeSinceJump = 0.0f;
  float timeSinceGfxStartedMoving = -1.0f;
  bool movingDownhill = false;
  bool jump = false;
  float animationTurnAmount = 0.0f;
  Liquid* liquidSurface = nullptr;
  Surface* groundSurface = nullptr;
  JumpRamp* currentRamp = nullptr;
  Surface* currentRampSurface = nullptr;
  // The crown above the leader, its animation state machine and the pending hide.
  GameObject* rewardObject = nullptr;
  RewardObject* rewardMarker = nullptr;  // the crown's own marker, when its template has one
  Animator rewardAnimator;               // stands in for a crown without a state machine
  SequenceHandle rewardDisableSequence;
  SequenceHandle parkingSequence;
  Vec3 parkingTarget{0.0f};
  int lastEmoteId = 0;

  Pawn() = default;
  // Copies the template values only; a clone builds its own path space when it wakes.
  Pawn(const Pawn& other);

  // --- Virtual operations, the hooks Player and Opponent override. ---
  virtual void UpdateGraphics(float dt);
  virtual void GotoNextPathNode();
  virtual void GotoPreviousPathNode();
  virtual void SetCurrentTrackPiece(TrackPiece* trackPiece);
  virtual void StartRacing();
  virtual void LimitVelocity(float dt);
  virtual void Accelerate(float dt, float multiplier, bool force);
  virtual void StopAccelerating();
  virtual void BoostForward(float boostPower);
  virtual void RespawnReappear();
  void Death(const Vec3& ragdollVelocity, DeathType type) override;
  virtual void Land(PhysicsMode newPhysicsMode);
  virtual void LeaveGround(PhysicsMode newPhysicsMode);
  virtual void EnterLiquid(Liquid* liquid);
  virtual void LeaveLiquid();
  virtual void LandingFeedback(const Vec3& point, const Quat& rotation);
  // Drops the held power-up unless it is a magnet (pawn_power_up.cpp).
  void RemoveWeapon() override;
  // --- Skins (pawn_skins.cpp). ---
  // Replaces the vehicle by a copy of `newSkin` (a template or a worn skin) on the graphics
  // holder, with the default rider on every seat; none takes the vehicle off.
  virtual void SetSkin(const PawnSkin* newSkin);
  // Seats a copy of `newSkin` on every seat of the vehicle, in seat order; nothing without a
  // vehicle or seats.
  virtual void SetSkin(const CharSkin* newSkin);
  void SetTeamSkin(const TeamSkin* newSkin);
  void DestroyCharSkins();
  // The configured start vehicle, else the first vehicle skin: what a pawn wears when the
  // skin it asks for does not exist.
  static const PawnSkin* StartVehicleSkin();
  // The leader's crown, kept by the race logic: made hidden at creation, shown with "Enable";
  // "Disable" hides it 0.25 s later (pawn_race.cpp).
  virtual void GenerateRewardObject();
  void ToggleRewardObject(bool toggle) override;
  virtual void CrossFinishline();
  virtual void OnPathNodeEnter(PathNode* node);
  virtual void OnPawnCollisionStay(Pawn* pawn);
  virtual void OnPropCollisionStay(Prop* prop, const RaycastHit& hit);
  virtual void EnableSpeedBoost(Surface* surface, bool enableGroundSpeedBoost);
  virtual void DisableSpeedBoost();
  virtual void SetRacePosition(int newPos, bool force);
  void SetPawnName(const std::string& newName) override;
  virtual float GetBaseAcceleration() const;
  virtual float GetBaseMaxSpeed() const;
  void AddCoins(float amount) override;
  virtual void Respawn();
  // The player answers true; its respawn time and its prop breaks differ.
  bool IsPlayer() const override { return false; }
  // Opponents answer true: the track lists and names them.
  bool IsOpponent() const override { return false; }
  // The opponents' choice of forward drag, set by the track as it places them.
  void SetZDamping(bool /*setWithLerp*/) override {}
  // A flip of the airborne vehicle completed; the player pays its reward here.
  virtual void OnFlipCompleted() {}

  // --- Power-ups (pawn_power_up.cpp): one at a time. ---
  // Destroys the power-up held, if any, and takes a copy of the template at the graphics
  // holder, as its child.
  void SetMagnet(const Template& magnetTemplate) override;
  void SetWeapon(const Template& weaponTemplate) override;
  // Drops the held power-up unless it is a weapon system.
  void RemoveMagnet() override;

  // --- Race (pawn_race.cpp). ---
  bool rewardObjectShown() const;
  // The crown's state machine: its marker's, else the stand-in.
  Animator& RewardAnimator();
  // The crown for a pawn that leads a field of racers as it starts racing.
  void CrownStartingLeader();
  void Win();
  void Lose();
  // A random name from the registry's list, sometimes with a number.
  static std::string GenerateRandomPawnName();

  // --- Motion (path space, modes, jumps). ---
  void SetPositionOnTrack(const Vec3& newPosition) override;
  void StartRacing(float delay) override;
  void StopRacing();
  void StartMoving();
  void Jump(float jumpPower, PhysicsMode newPhysicsMode);
  void JumpFromRamp();
  void SwitchPhysicsMode(PhysicsMode newPhysicsMode);
  void SwitchCheapMode(bool toggle);
  void RefreshRaceProgress() override;
  float GetHeightOnSideRampAt(float positionX) const;
  // The point on the wall and its angle for the pawn's own position.x (the argument is unused,
  // kept for the callers' sake); also sets sideRampYT.
  std::pair<Vec2, float> GetAngledSideRampValuesAt(float positionX);
  static Surface* GetSurfaceComponent(const Collider* surfaceCollider);
  const Transform& CenterPivot() const override;

  // --- Speed. ---
  float GetMaxSpeed() const;
  float GetAbsoluteMaxSpeed() const;
  void ToggleSpeedBoost(bool toggle, bool enableGroundSpeedBoost, Surface* surface);
  // Airborne flips of the player's vehicle; `held` is the screen being touched.
  void UpdateFlip(float dt, bool held);

  // --- Deaths. ---
  void ToggleRigidbodyPhysics(bool toggle);
  void DetatchCharSkins();
  void AttachCharSkins();
  void ToggleSkidding(bool toggle);
  // Sets every rider's posture, cycle offset and flags afresh, and after the finish replays
  // its win or lose emote.
  void RefreshCharSkinAnimators();

  // The physics step of a living or dead pawn (Player and Opponent wrap it with their control).
  void PawnStep(float dt);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  // The rotation of the track frame the pawn rides in (its path-space object's).
  Quat PathSpaceRotation() const;

 private:
  void UpdatePositions();
  void ContactDetection(float dt);
  void GroundReactions(float dt);
  void DetectPlatform();
  void WallRays(float dt);
  void PawnContacts();
  void ModeChangesAfterDetection();
  void PawnPhysics(float dt);
  void ModeIntegration(float dt);
  void PipeTracking();
  void HoleRules(float dt);
  void RefreshTransform();
  // The crown's and the label's anchor: above the first rider's head, or above the pawn.
  void PlaceInfoPoint();
  void SetCharactersBool(const char* parameter, bool value);
  void SetCharactersTrigger(const char* parameter);
  Vec3 PathSpacePosition() const;
  float Sigma() const { return position.x >= 0.0f ? 1.0f : -1.0f; }
  float Gravity() const;
  uint32_t GroundLayers() const;
  Sequence StartRacingAfter(float delay);
  Sequence RespawnSequence();
  Sequence HideRewardObjectAfter(float delay);
  Sequence ParkingSequence();
  // The respawn, the crown's hiding and the parking: what a pawn may start in the fixed step.
  void AddUnstartedSequences(std::vector<Sequence>& into) override;
  void TakePowerUp(const Template& powerUpTemplate);
  void DropPowerUp();

  // The bracket's world poses, read once per bracket: the nodes stand still during a race and
  // their world frame is a walk up the track's tree.
  void CacheBracket();

  static constexpr int MAX_WALL_RAYS = 32;
  // The wall fan's turns about the up axis, spread over half a turn, made once per ray count.
  const Quat* WallRayTurns(int rayCount);
  Quat wallRayTurns_[MAX_WALL_RAYS];
  int wallRayTurnCount_ = 0;
  SequenceHandle respawnSequence_;
  const PathNode* cachedPrevious_ = nullptr;
  const PathNode* cachedNext_ = nullptr;
  Vec3 previousNodePosition_{0.0f};
  Vec3 nextNodePosition_{0.0f};
  Quat previousNodeRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Quat nextNodeRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

// The pawn behind a view that the track or an item hands back: Pawn is PawnView's one
// implementation.
inline Pawn* AsPawn(PawnView* view) { return static_cast<Pawn*>(view); }
inline const Pawn* AsPawn(const PawnView* view) { return static_cast<const Pawn*>(view); }

}  // namespace velora
