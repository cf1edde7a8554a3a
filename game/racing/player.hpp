#pragma once
// The pawn the user drives. It reads the pointer (one finger, or the mouse) every frame and the
// keys, and turns them into steering and throttle in the physics step; it pays flip rewards
// and landing boosts, gathers coins in short streaks, reveals the hidden opponents ahead,
// switches track pieces on and off around itself, grabs and throws opponents that touch it,
// and ends the race at the finish line.
#include <cstdint>

#include "engine/core/math.hpp"
#include "game/core/currency.hpp"
#include "game/racing/pawn.hpp"

namespace velora {

class GameEffectPooledObject;

class Opponent;
class Prop;

class Player : public ComponentOf<Player, Pawn> {
 public:
  static constexpr float SENSITIVITY = 5000.0f;
  static constexpr const char* GRAB_THROW_TRIGGER = "GrabThrow";

  bool autoThrottle = false;
  bool grabbedOnFinish = false;
  float steerSensitivity = 1.0f;
  bool comboModeEnabled = false;
  int comboAmount = 0;
  float timeSinceLandingBoost = -100.0f;
  float timeSinceCollisionWithProp = -100.0f;
  // The confetti over the finish of a won race, while the pool holds it for its lifetime.
  GameEffectPooledObject* victoryParticles = nullptr;
  float timeSinceStoppedAccelerating = 0.0f;
  bool touching = false;
  Vec3 touchPos{0.0f};
  Vec3 oldTouchPos{0.0f};
  Vec3 touchDelta{0.0f};
  SequenceHandle grabThrowCoroutine;
  bool gameplayControls = false;
  float groundSoundT = 0.0f;
  float currencyStreakTimer = 0.0f;
  double currencyStreak = 0.0;
  Currency::CurrencyType currencyStreakType = Currency::CurrencyType::Coins;
  bool startBoostApplied = false;  // the start boost is given once per race
  // The space key went down and no physics step has taken the press yet.
  bool jumpKeyPending = false;

  Player() = default;
  Player(const Player& other);

  // The race starts (called by the state machine).
  void StartGame();
  // The vehicle as the base puts it on, then the saved rider on its seats (the shop calls it
  // when the player equips a vehicle).
  using Pawn::SetSkin;
  void SetSkin(const PawnSkin* newSkin) override;
  // The base update, then the speed lines above the base speed cap, the engine's level from
  // the ground speed, and skidding while sliding sideways on the ground.
  void UpdateGraphics(float dt) override;
  // The saved vehicle and rider; a saved vehicle that no longer exists falls back to the
  // start vehicle.
  void WearSavedSkins();
  // Forward push of the start boost upgrade; nothing at upgrade level 1.
  void StartBoost();

  void CollectCoins(int amount);
  void AddCombo(int amount) override;
  void ToggleComboMode(bool toggle);
  void BonusCounterUpdate(float addAmount);
  // The nearest active, living opponent more than 0.2 ahead; none when there is none.
  Opponent* GetNearestThrowTarget() const;
  void GrabThrowObject(Pawn* pawn);
  void GrabThrowObject(Prop* prop);

  // Controls of one physics step.
  void Controls(float dt);

  bool IsPlayer() const override { return true; }
  void OnFlipCompleted() override;
  void StopAccelerating() override;
  void LimitVelocity(float dt) override;
  void StartRacing() override;
  void RespawnReappear() override;
  void BoostForward(float boostPower) override;
  // The crown, with the player's own sound as it comes and goes.
  void ToggleRewardObject(bool toggle) override;
  float GetBaseAcceleration() const override;
  float GetBaseMaxSpeed() const override;
  void LeaveGround(PhysicsMode newPhysicsMode) override;
  void Land(PhysicsMode newPhysicsMode) override;
  void CrossFinishline() override;
  void Death(const Vec3& ragdollVelocity, DeathType type) override;
  void AddCoins(float amount) override;
  void EnableSpeedBoost(Surface* surface, bool enableGroundSpeedBoost) override;
  void DisableSpeedBoost() override;
  void OnPathNodeEnter(PathNode* node) override;
  void SetCurrentTrackPiece(TrackPiece* trackPiece) override;
  void OnPawnCollisionStay(Pawn* pawn) override;
  // A blocking prop in the way: sparks and a knock at most every PROP_KNOCK_INTERVAL, and a
  // smash above PROP_BREAK_SPEED along the track when it waits on a kinematic body.
  void OnPropCollisionStay(Prop* prop, const RaycastHit& hit) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  // Liquids as every pawn meets them, then the items it drives through (not while dead).
  void OnTriggerEnter(Collider& other) override;
  // A loose object (on its layer, on a dynamic body) driven into is thrown up and spun.
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void ReadPointer();
  // Key edges hold for one rendered frame, which may run no physics step or several: each
  // press is taken once, in the frame's first step or its frame update, for the next step.
  void TakeKeyEdges();
  void RevealHiddenOpponents();
  void CullTrackPieces();
  bool InGameplay() const;
  static bool BonusLevel();
  Vec3 PointerFraction() const;
  Sequence GrabSequence(Pawn* pawn);
  Sequence GrabPropSequence(Prop* prop);
  Sequence ThrowSequence(Pawn* pawn);
  Sequence PropThrowSequence(Prop* prop);
  Sequence WaitFrameTime(float seconds);
  void PlayGrabThrowAnimation();
  Sequence CloseFinishThrowWindow();
  // The registry's confetti loop over the finish piece's centre node.
  void PlayVictoryParticles();
  Sequence BonusFinishSequence();
  void TurnTowardThrowTarget(float frameTime);
  void EaseCharacterBack();

  uint64_t keyEdgesFrame_ = 0;  // the frame whose key edges were taken
};

}  // namespace velora
