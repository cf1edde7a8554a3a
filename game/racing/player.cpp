/*
 * Turns the pointer and the keys into steering, throttle and jumps for the user's pawn, and adds
 * the player's own rewards, sounds and race ending to the base pawn. The frame update samples
 * input into fields such as touchPos, touching and jumpKeyPending; FixedUpdate runs the base step
 * first and then lets Controls consume them. Flips, landings and pickups share the combo and coin
 * state kept here. Crossing the finish ends the level at once or, on a bonus level, through a
 * timed sequence.
 */
#include "game/racing/player.hpp"

#include <cmath>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/game_logic_links.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/items/item.hpp"
#include "game/racing/opponent.hpp"
#include "game/racing/pawn_effects.hpp"
#include "game/racing/player_rules.hpp"
#include "game/racing/race_logic.hpp"
#include "game/racing/skins/char_skin.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "game/services/orvanta.hpp"
#include "game/track/finish_track_piece.hpp"
#include "game/track/path_node.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/surface.hpp"
#include "game/track/track.hpp"
#include "game/track/track_piece.hpp"
#include "game/util/audio.hpp"
#include "game/util/object_pooling.hpp"

namespace velora {

using UpgradeType = Var::UpgradeType;

// Copies the base part alone. The fields declared in Player start from their default initialisers,
// so a copy carries over no touch, pending jump or coin streak.
Player::Player(const Player& other) : ComponentOf<Player, Pawn>(other) {}

void Player::Awake() {
  Pawn::Awake();
  The::Register(The::player, this);
}

void Player::OnDestroy() {
  The::Unregister(The::player, this);
  Pawn::OnDestroy();
}

void Player::Start() {
  Pawn::Start();
  WearSavedSkins();
  const SettingsSaveData& settings = Var::settingsSaveData();
  autoThrottle = settings.autoThrottleEnabled;
  steerSensitivity = settings.steerSensitivity;
  accelerationSpeed = Orvanta::gameConfig().playerAccelerationSpeed;
  RemoveWeapon();
}

void Player::SetSkin(const PawnSkin* newSkin) {
  Pawn::SetSkin(newSkin);
  // The vehicle goes on first, then the rider. A saved rider name that finds no skin leaves the
  // base's result as it is.
  if (const CharSkin* rider = CharSkin::GetCharSkin(Var::gameSaveData().currentCharSkinName)) Pawn::SetSkin(rider);
}

void Player::UpdateGraphics(float dt) {
  Pawn::UpdateGraphics(dt);
  if (effects) {
    // The speed lines follow the pawn's path orientation and lean with its motion: a rising speed
    // of 10 pitches them by -2 degrees, a sideways speed of 10 yaws them by 10. Without a path
    // space the identity rotation stands in.
    const Quat lines = (pathSpace ? pathSpace->rotation() : Quat(1.0f, 0.0f, 0.0f, 0.0f)) * pathLocalRotation *
                       math::Euler(-0.2f * velocity.y, velocity.x, 0.0f);
    effects->UpdateSpeedParticles(velocity.z > baseMaxSpeed, lines);
  }
  // The engine level reaches 1 at three quarters of the base speed: with a base of 100, a speed of
  // 75 gives 1. In the air the target is 0, so the sound fades out.
  const float ground = grounded ? math::InverseLerp(0.0f, 0.75f * Orvanta::gameConfig().pawnSpeedBase, std::fabs(localVelocity.z)) : 0.0f;
  // Closes 15 * dt of the gap each update, an eighth of it at 120 frames per second, so that
  // take-offs and landings do not make the level jump.
  groundSoundT = math::Lerp(groundSoundT, ground, 15.0f * dt);
  if (effects) effects->SetEngineLevel(groundSoundT);
  ToggleSkidding(std::fabs(localVelocity.x) > 40.0f && grounded);
}

void Player::WearSavedSkins() {
  const PawnSkin* saved = PawnSkin::GetPawnSkin(Var::gameSaveData().currentSkinName);
  if (!saved) Log::Error("Player: no vehicle skin named \"" + Var::gameSaveData().currentSkinName + "\"; riding the start vehicle");
  SetSkin(saved ? saved : StartVehicleSkin());
}

bool Player::InGameplay() const {
  return The::gameLogic && The::gameLogic->CurrentGameState() == GameLogic::GameState::Gameplay;
}

bool Player::BonusLevel() { return Var::gameSaveData().transitionLevelActive; }

Vec3 Player::PointerFraction() const {
  const float width = static_cast<float>(Input::screenWidth() > 0 ? Input::screenWidth() : 1);
  const Vec2 p = Input::mousePosition();
  // Both axes are divided by the width, so the same number of pixels counts the same either way:
  // on a screen 1000 wide, (500, 250) becomes (0.5, 0.25).
  return Vec3(p.x / width, p.y / width, 0.0f);
}

// --- Race start ---

void Player::StartGame() {
  oldTouchPos = touchPos;
  // The race begins as if the pointer were already held, so Controls drives through its touch
  // branch until a button release is read.
  touching = true;
  StartRacing();
  SetPawnName(Var::gameSaveData().playerName);
  StartBoost();
}

void Player::StartRacing() {
  Pawn::StartRacing();
  touchPos = PointerFraction();
  // Equal positions make the first touch difference zero; pointer movement from before the start
  // does not steer.
  oldTouchPos = touchPos;
}

void Player::StartBoost() {
  // The upgrade's push is given once, as the race starts and the player is already driving.
  if (startBoostApplied || Var::gameSaveData().startBoostUpgradeLevel <= 1) return;
  startBoostApplied = true;
  BoostForward(Var::GetUpgradeValue(UpgradeType::StartBoost));
}

// --- Input ---

void Player::Update() {
  TakeKeyEdges();
  ReadPointer();
}

void Player::TakeKeyEdges() {
  const uint64_t frame = Time::frameCount();
  // Update and FixedUpdate both come here. Without the frame stamp, a second physics step in the
  // same frame would see the same key edge after Controls had cleared it, and one press would ask
  // for two jumps.
  if (frame == keyEdgesFrame_) return;
  keyEdgesFrame_ = frame;
  if (Input::GetKeyDown(Input::Key::Space)) jumpKeyPending = true;
}

void Player::ReadPointer() {
  gameplayControls = InGameplay() && !raceFinished;
  touchPos = PointerFraction();
  if (Input::GetMouseButtonDown(0) && !touching) {
    // A new touch starts with no movement behind it, otherwise the distance from the last touch
    // would turn the vehicle at once.
    oldTouchPos = touchPos;
    touching = true;
    if (gameplayControls && !accelerating) StartMoving();
  }
  // A release is taken outside gameplay too, so a touch that ends in a menu or after the finish
  // does not stay marked as held.
  if (Input::GetMouseButtonUp(0) && touching) {
    StopAccelerating();
    touching = false;
  }
}

void Player::Controls(float dt) {
  // A press is for the step that takes it: not kept through a death or the menus.
  const bool jumpPressed = jumpKeyPending;
  jumpKeyPending = false;
  if (dead || !gameplayControls) return;
  const float timeScale = Time::timeScale();
  // The touch branch steers by how far the pointer moved since the last step that used it, not by
  // where it is on the screen.
  if (dt > 0.0f && touching && timeScale > 0.0f) {
    touchDelta = PlayerRules::TouchDelta(touchPos, oldTouchPos, dt);
    directionTarget = PlayerRules::SteerByTouch(directionTarget, touchDelta.x, steerSensitivity, dt);
    Accelerate(dt, 1.0f, false);
    // Marks the movement as used. If one frame runs two steps and the pointer went from 0.50 to
    // 0.52, the first step steers by the 0.02 and the second by nothing.
    oldTouchPos = touchPos;
  } else if (!touching && dt > 0.0f && autoThrottle && timeScale > 0.0f) {
    Accelerate(dt, 1.0f, false);
    directionTarget = PlayerRules::Straighten(directionTarget, dt);
  } else {
    // This branch also runs while time stands still. It then ends the touch, and the pointer must
    // be pressed again before it takes over from the keys.
    touching = false;
    const float h = Input::GetAxis("Horizontal");
    const float v = Input::GetAxis("Vertical");
    // The throttle is stopped only if it was on, so the coasting delay is counted from the moment
    // of release and not restarted by each step without a key.
    if (v > PlayerRules::AXIS_DEAD_ZONE)
      Accelerate(dt, 1.0f, false);
    else if (accelerating)
      StopAccelerating();
    directionTarget = PlayerRules::SteerByKeys(directionTarget, h, dt);
  }
  if (jumpPressed) {
    // Above the wall drop height a press only lets go of the surface; no jump power is passed.
    if (sideRampYT > PlayerRules::WALL_DROP_HEIGHT)
      LeaveGround(PhysicsMode::Normal);
    else
      Jump(PlayerRules::JUMP_POWER, PhysicsMode::Normal);
  }
  // Comes after the three steering branches, so none of them has to respect the limit itself.
  directionTarget = PlayerRules::ClampHeading(directionTarget);
}

// --- Physics step ---

void Player::FixedUpdate() {
  const float dt = Time::fixedDeltaTime();
  // Runs before Controls, so whatever the base step reads of steering and throttle was set by the
  // previous step.
  PawnStep(dt);
  if (isStatic) return;
  TakeKeyEdges();
  Controls(dt);
  // Placed after Controls, which may just have stopped the throttle: an active boost drives on
  // with no key or touch held.
  if (speedBoost && !accelerating) Accelerate(dt, 1.0f, false);
  if (velocity.z < 0.0f) {
    // Subtracting a share of a negative speed raises it toward zero. Upward speed is damped at the
    // same rate, but only while rolling backward, and falling speed is left alone.
    velocity.z -= PlayerRules::REVERSE_DAMPING * velocity.z * dt;
    if (velocity.y > 0.0f) velocity.y -= PlayerRules::REVERSE_DAMPING * velocity.y * dt;
  }
  // Empty in steps where no streak pays. A bonus level adds no currency here, since AddCoins has
  // passed its pickups to BonusCounterUpdate.
  if (const auto paid = PlayerRules::StepCoinStreak(currencyStreakTimer, currencyStreak, dt)) {
    // In the race the coins wait for the finish's save (no file write in the step); a streak
    // that pays after the finish line is saved at once.
    if (!BonusLevel() && The::gameLogic) The::gameLogic->AddCurrency(currencyStreakType, *paid, true, raceFinished);
    // The floating gain label joins with the in-race screen.
  }
  RevealHiddenOpponents();
  UpdateFlip(dt, touching);
  if (!grounded && physicsMode == PhysicsMode::HalfPipe)
    directionTarget = PlayerRules::HalfPipeAirSteer(directionTarget, position.x, velocity.x, touching, dt);
  // Last in the step, so the limits apply to the velocity after throttle, jumps and damping have
  // changed it.
  LimitVelocity(dt);
}

void Player::RevealHiddenOpponents() {
  if (!The::raceLogic || !track) return;
  std::vector<Opponent*>& hidden = The::raceLogic->hiddenOpponents;
  for (size_t i = 0; i < hidden.size();) {
    Opponent* opponent = hidden[i];
    // Opponents behind the player qualify as well. With a spawn distance of 100 and the player at
    // 500, those below 600 are shown. Null entries are skipped and stay in the list.
    if (opponent && opponent->position.z < position.z + Var::OPPONENT_SPAWN_DISTANCE) {
      track->ShowHiddenOpponent(*opponent);
      // The list belongs to the race logic and is edited in place. Erasing moves the next entry to
      // index i, so i must not advance here.
      hidden.erase(hidden.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
}

void Player::LimitVelocity(float dt) {
  Pawn::LimitVelocity(dt);
  if (raceFinished) {
    // At 120 steps a second this takes under one percent per step, leaving roughly 37 percent of
    // the speed after a second.
    velocity.z -= velocity.z * dt;
    // Sideways speed fades twice as fast, except in the air of a half pipe, where the arc back to
    // the wall is kept.
    if (grounded || physicsMode != PhysicsMode::HalfPipe) velocity.x -= 2.0f * velocity.x * dt;
  } else if (grounded && !accelerating && !movingDownhill &&
             static_cast<float>(Time::time()) > timeSinceStoppedAccelerating + PlayerRules::COAST_DELAY) {
    velocity.z -= PlayerRules::COAST_DAMPING * velocity.z * dt;
  }
}

// --- Speed and boosts ---

float Player::GetBaseAcceleration() const { return BASE_ACCELERATION; }

float Player::GetBaseMaxSpeed() const {
  return Orvanta::gameConfig().pawnSpeedBase + Var::GetUpgradeValue(UpgradeType::Speed);
}

void Player::StopAccelerating() {
  accelerating = false;
  // LimitVelocity starts the coasting drag only once COAST_DELAY has passed since this moment.
  timeSinceStoppedAccelerating = static_cast<float>(Time::time());
}

void Player::BoostForward(float boostPower) {
  Pawn::BoostForward(boostPower);
  // The start boost and the landing boost both come through here, so both are heard.
  if (effects) effects->PlayCollisionSound(PawnEffects::Sound::LandingBoost, transform().position());
}

void Player::ToggleRewardObject(bool toggle) {
  // A death takes a crown the player may not have had: only a change is heard.
  const bool changes = toggle != rewardObjectShown();
  Pawn::ToggleRewardObject(toggle);
  if (changes && The::resources)
    Audio::PlayClip(toggle ? The::resources->sounds.getCrown : The::resources->sounds.loseCrown, 1.0f, 1.0f, false);
}

void Player::EnableSpeedBoost(Surface* surface, bool enableGroundSpeedBoost) {
  Pawn::EnableSpeedBoost(surface, enableGroundSpeedBoost);
  GameLogic::links().ShakeCamera(0.8f, 0.1f, 5.0f);
  if (!effects) return;
  const bool levelComplete = The::gameLogic && The::gameLogic->CurrentGameState() == GameLogic::GameState::LevelComplete;
  if (!levelComplete && !(vehicleSkin && vehicleSkin->category == PawnSkin::VehicleCategory::Board)) effects->PlayBooster();
  if (surface)
    effects->PlayCollisionSound(surface->isJumpRamp ? PawnEffects::Sound::SpeedBoostRamp : PawnEffects::Sound::SpeedBoostCharge,
                                transform().position());
}

void Player::DisableSpeedBoost() { Pawn::DisableSpeedBoost(); }

void Player::LeaveGround(PhysicsMode newPhysicsMode) {
  // Read before the base call changes the state; leaving the ground while already in the air must
  // not start the sound again.
  const bool wasGrounded = grounded;
  Pawn::LeaveGround(newPhysicsMode);
  if (wasGrounded && effects) effects->ToggleMidAirSound(true);
}

void Player::Land(PhysicsMode newPhysicsMode) {
  // Repeated contact while on the ground must not end combos or grant boosts again.
  if (grounded) return;
  // Kept from before the base landing, so the boost counts this flight's flips whatever the base
  // does to the counter.
  const int flips = flipCount;
  Pawn::Land(newPhysicsMode);
  if (effects) effects->ToggleMidAirSound(false);
  comboModeEnabled = false;
  comboAmount = 0;
  const float now = static_cast<float>(Time::time());
  // Falling speed is left out: 30 sideways and 40 forward give 50 however hard the landing is.
  const float planarSpeed = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
  if (PlayerRules::LandingBoostAllowed(driving, touching, planarSpeed, now, timeSinceLandingBoost)) {
    timeSinceLandingBoost = now;
    const OrvantaGameConfig& config = Orvanta::gameConfig();
    BoostForward(PlayerRules::LandingBoostPower(flips, config.flipBoostMultiplierIncrease, config.landingBoost));
  }
}

// --- Flips and coins ---

void Player::OnFlipCompleted() {
  // Raised before the reward is worked out, so the flip just completed counts in its own combo.
  AddCombo(1);
  const int amount = PlayerRules::FlipReward(Var::GetUpgradeValue(UpgradeType::CoinBonus),
                                             Orvanta::gameConfig().initialFlipCoinReward, comboAmount);
  CollectCoins(amount);
  BonusCounterUpdate(static_cast<float>(amount));
}

void Player::AddCombo(int amount) {
  comboAmount = PlayerRules::AddCombo(comboAmount, amount, Orvanta::gameConfig().maxCombo);
  comboModeEnabled = true;
}

void Player::ToggleComboMode(bool toggle) {
  comboModeEnabled = toggle;
  if (!toggle) comboAmount = 0;
}

void Player::CollectCoins(int amount) {
  coins += static_cast<float>(amount);
  if (The::gameLogic) The::gameLogic->ModifyCoins(amount);
}

void Player::AddCoins(float amount) {
  currencyStreakType = Currency::CurrencyType::Coins;
  // Each pickup restarts the timer, so coins taken close together are paid as one sum: 5 and then
  // 10 make a streak of 15.
  currencyStreakTimer = PlayerRules::COIN_STREAK_TIME;
  coins += amount;
  currencyStreak += amount;
  if (BonusLevel()) BonusCounterUpdate(amount);
}

void Player::BonusCounterUpdate(float addAmount) {
  // Callers need not check for a bonus level themselves; OnFlipCompleted relies on that.
  if (!InGameplay() || !BonusLevel() || !The::gameLogic) return;
  The::gameLogic->bonusCoinsCollected += addAmount;
}

// --- Items ---

void Player::OnTriggerEnter(Collider& other) {
  if (dead) return;
  Pawn::OnTriggerEnter(other);
  Item* item = other.gameObject().GetComponent<Item>();
  if (item && !item->collected) item->Collect(*this);
}

// --- Track ---

void Player::OnPathNodeEnter(PathNode* node) {
  if (node && node->nodeType == PathNode::PathNodeType::Finish) CrossFinishline();
}

void Player::SetCurrentTrackPiece(TrackPiece* trackPiece) {
  Pawn::SetCurrentTrackPiece(trackPiece);
  CullTrackPieces();
}

void Player::CullTrackPieces() {
  if (!track) return;
  for (TrackPiece* piece : track->allTrackPieces) {
    if (!piece) continue;
    // The first piece without culling ends the pass, so the pieces after it in the list keep their
    // state.
    if (!piece->useCulling) break;
    if (const auto active = PlayerRules::CulledActive(piece->startTrackPosition, piece->endTrackPosition, position.z))
      piece->SetActive(*active);
  }
}

// --- Finish, death, respawn ---

void Player::CrossFinishline() {
  if (raceFinished) return;
  Pawn::CrossFinishline();
  flipping = false;
  if (racePosition == 1) PlayVictoryParticles();
  GameLogic::links().StopCameraSpeedParticles();
  // A grab after the finish is allowed only while finishThrowTime is set; this sequence clears it
  // after one frame.
  StartSequence(CloseFinishThrowWindow());
  if (BonusLevel())
    StartSequence(BonusFinishSequence());
  else if (The::gameLogic)
    The::gameLogic->LevelFinished();
}

void Player::PlayVictoryParticles() {
  const ResourceManager* resources = The::resources;
  const FinishTrackPiece* finish = track ? track->finishPiece : nullptr;
  if (!resources || !ObjectPooling::instance || !resources->effects.confettiLoop.valid() || !finish || !finish->centerNode)
    return;
  victoryParticles = ObjectPooling::instance->GetEffectObject(resources->effects.confettiLoop,
                                                             finish->centerNode->transform().position());
}

Sequence Player::CloseFinishThrowWindow() {
  co_await WaitFrame{};
  if (The::gameLogic) The::gameLogic->finishThrowTime = false;
}

Sequence Player::BonusFinishSequence() {
  const float reward = static_cast<float>(Orvanta::gameConfig().bonusBaseAdReward);
  // The wait shortens as the coin bonus grows: a reward of 300 takes 2.5 s at a bonus of 1 and 1.5
  // s at 2. The bonus value must not be zero.
  co_await WaitSeconds{reward / (Var::GetUpgradeValue(UpgradeType::CoinBonus) * 150.0f) + 0.5f};
  co_await WaitSeconds{0.15f};
  if (The::gameLogic) The::gameLogic->LevelFinished();
}

void Player::Death(const Vec3& ragdollVelocity, DeathType deathType) {
  if (dead) return;
  Pawn::Death(ragdollVelocity, deathType);
  if (deathType == DeathType::Explosion) GameLogic::links().ShakeCamera(0.5f, 0.3f, 15.0f);
  RemoveWeapon();
  comboModeEnabled = false;
  comboAmount = 0;
}

void Player::RespawnReappear() {
  Pawn::RespawnReappear();
  // Controls does not run its steering while the pawn is dead, so movement made meanwhile is
  // dropped here and the touch is matched to the button's present state.
  oldTouchPos = touchPos;
  touching = Input::GetMouseButton(0);
}

}  // namespace velora
