/*
 * Runs the life of collectibles: being picked up, paying the pawn, and leaving the track. The
 * `collected` flag is set before any effect or wait, so repeated contacts cannot pay twice, and
 * `canCollect` closes an item that is on its way out. Work spread over frames runs as sequences
 * that usually end by switching the object off. Keys and power-up boxes add race counters on top
 * of the base collection and clear other items from the track, while coins replace it with an
 * immediate payout.
 */
#include "game/items/item.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator_component.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_search.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/items/item_effects.hpp"
#include "game/items/magnet_power_up.hpp"
#include "game/items/pickup_feedback.hpp"
#include "game/services/orvanta.hpp"
#include "game/track/finish_track_piece.hpp"
#include "game/track/pawn_view.hpp"
#include "game/track/track.hpp"

namespace velora {

namespace {
const Quat IDENTITY{1.0f, 0.0f, 0.0f, 0.0f};

void DisappearUnlessCollected(KeyPickup* key) {
  if (key && !key->collected) key->Disappear();
}

// The magnet a pawn holds, while it is active; none otherwise.
MagnetPowerUp* ActiveMagnetOf(const PawnView& pawn) {
  if (!pawn.powerUpActive || !pawn.powerUp) return nullptr;
  // The cast is unchecked and relies on the type tag: a power-up tagged Magnet must really be a
  // MagnetPowerUp.
  return pawn.powerUp->type == PowerUp::PowerUpType::Magnet ? static_cast<MagnetPowerUp*>(pawn.powerUp) : nullptr;
}
}  // namespace

// --- Item ---

void Item::Awake() {
  if (!animator) {
    if (Transform* graphics = FindInTree(transform(), "Graphics"))
      animator = graphics->gameObject().GetComponent<AnimatorComponent>();
  }
  if (!collider) collider = gameObject().GetComponent<Collider>();
}

void Item::SetTrigger(const char* trigger) {
  if (animator) animator->animator().SetTrigger(trigger);
}

void Item::Collect(PawnView& pawn) {
  if (!canCollect || collected) return;
  collected = true;
  SetTrigger(COLLECT_TRIGGER);
  StartSequence(CollectSequence(pawn));
}

Sequence Item::CollectSequence(PawnView& pawn) {
  Transform& self = transform();
  const Vec3 start = self.position();
  float t = 0.0f;
  while (t < 1.0f) {
    t = std::min(1.0f, t + FLY_IN_RATE * Time::deltaTime());
    // The target is read anew each frame because the pawn keeps moving. At t = 0.5 the item is
    // halfway there, lifted by 1 and scaled to 0.65; at t = 1 the lift is back to 0 and the scale
    // is 0.3.
    const Vec3 target = pawn.transform().position() + 2.0f * pawn.transform().up();
    self.SetPosition(math::Lerp(start, target, t) + Vec3(0.0f, std::sin(t * math::PI), 0.0f));
    self.SetLocalScale(Vec3(1.0f - 0.7f * t));
    co_await WaitFrame{};
  }
  gameObject().SetActive(false);
}

void Item::Disappear() {
  GameObject& object = gameObject();
  // An item that is not active has no animation to show, so it is closed without a sequence.
  // Clearing its own active flag also keeps it off if only a parent was switched off and comes
  // back on.
  if (!object.activeInHierarchy()) {
    if (!canCollect) return;
    canCollect = false;
    object.SetActive(false);
    return;
  }
  // Cleared before the wait, so that Item::Collect refuses the item while the animation still
  // plays.
  canCollect = false;
  StartSequence(DisappearSequence());
}

Sequence Item::DisappearSequence() {
  SetTrigger(DISAPPEAR_TRIGGER);
  co_await WaitSeconds{disappearDuration};
  gameObject().SetActive(false);
}

void Item::LookAtCamera() {
  const std::optional<Vec3> camera = Var::links().CameraPosition();
  if (!camera) return;
  const Vec3 away = transform().position() - *camera;
  // An item at the camera's own position gives no direction to look along, so its rotation stays.
  if (math::Magnitude(away) < math::EPSILON) return;
  transform().SetRotation(math::LookRotation(away, Vec3(0.0f, 1.0f, 0.0f)));
}

// --- Coin ---

void Coin::Awake() {
  Item::Awake();
  if (!graphicsHolder) graphicsHolder = FindInTree(transform(), "Graphics");
}

void Coin::OnEnable() {
  Item::OnEnable();
  spinSequence_ = StartSequence(SpinSequence());
}

Sequence Coin::SpinSequence() {
  // The model turns, not the coin: turning the coin would move its pick-up volume in the
  // physics world every time, and a sphere is the same at any turn.
  Transform& self = graphicsHolder ? *graphicsHolder : transform();
  while (true) {
    if (Time::frameCount() % SPIN_FRAME_GAP == 0) {
      // Coins at another place along the line turn out of step.
      const float yaw = SPIN_RATE * static_cast<float>(Time::time()) + transform().localPosition.z;
      self.SetRotation(math::Euler(0.0f, yaw, 0.0f));
    }
    co_await WaitFrame{};
  }
}

void Coin::Collect(PawnView& pawn) {
  if (collected) return;
  // Set before anything is paid. This skips Item::Collect, so there is no fly-in and no trigger.
  collected = true;
  if (pawn.IsPlayer()) {
    // The magnet's own sound is used only if it has a clip; otherwise the plain coin sound plays.
    const char* sound = ActiveMagnetOf(pawn) && PickupFeedback::HasClip(PickupFeedback::COLLECT_COIN_WITH_MAGNET)
                            ? PickupFeedback::COLLECT_COIN_WITH_MAGNET
                            : PickupFeedback::COLLECT_COIN;
    const Transform& effectAt = graphicsHolder ? *graphicsHolder : transform();
    PickupFeedback::PlaySound(sound, effectAt.position());
    ItemEffects::SpawnCoinCollect(effectAt.position(), effectAt.rotation());
    PickupFeedback::LightImpact();
  }
  pawn.AddCoins(Var::GetUpgradeValue(Var::UpgradeType::CoinBonus));
  gameObject().SetActive(false);
}

void Coin::DistanceCollect(MagnetPowerUp& magnet) {
  if (distanceCollecting) return;
  distanceCollecting = true;
  // With its volume off, the coin cannot also be picked up by contact while it flies.
  if (collider) collider->SetEnabled(false);
  pullSequence_ = StartSequence(PullSequence(magnet));
}

Sequence Coin::PullSequence(MagnetPowerUp& magnet) {
  // The magnet may go during the pull: its owner is asked each frame, never the magnet itself.
  PawnView* const owner = magnet.ownerPawn;
  // Only the magnet's address is compared here, so the test holds even after the magnet is gone.
  // It must come before each use of `magnet` that follows a wait, and the owner has to outlive the
  // pull.
  const auto pulling = [owner, &magnet]() { return owner && ActiveMagnetOf(*owner) == &magnet; };
  Transform& self = transform();
  const Vec3 start = self.position();
  float t = 0.0f;
  while (t < 1.0f && pulling()) {
    t += PULL_RATE * Time::deltaTime();
    const Transform* center = magnet.centerPoint ? magnet.centerPoint : &magnet.transform();
    self.SetPosition(math::Lerp(start, center->position(), t));
    co_await WaitFrame{};
  }
  // The loop also ends when the magnet does, so this second test lets only an arrival under a live
  // magnet pay.
  if (pulling()) Collect(*owner);
}

// --- KeyPickup ---

void KeyPickup::Collect(PawnView& pawn) {
  if (!pawn.IsPlayer() || !canCollect || collected) return;
  int keysCollected = 1;
  if (GameLogic* logic = The::gameLogic) keysCollected = ++logic->keysCollected;
  GameSaveData& save = Var::gameSaveData();
  // The held count stops at 3, but the race count above goes on rising. The save is updated before
  // the collect sequence starts, because that sequence derives the display slot from it.
  save.keyCount = std::min(save.keyCount + 1, MAX_HELD_KEYS);
  Item::Collect(pawn);
  PickupFeedback::PlaySound(PickupFeedback::COLLECT_CHEST_KEY, transform().position());
  ItemEffects::SpawnCoinCollect(transform().position(), IDENTITY);
  PickupFeedback::LightImpact();
  if (Track* track = pawn.track) {
    // At the cap every key left goes, the finish piece's too: the track's list of all keys
    // holds only the spawners' ones, and a finish key taken after the cap would pass it.
    for (ContentItem* key : track->finishKeys) DisappearUnlessCollected(static_cast<KeyPickup*>(key));
    // `keysCollected` already includes this key, so with a cap of 3 the third key triggers the
    // clearing. Without a GameLogic it is taken as 1.
    if (keysCollected >= Orvanta::gameConfig().keyCollectCapOnTrack)
      for (KeyPickup* key : track->keys) DisappearUnlessCollected(key);
    if (track->finishPiece) track->finishPiece->SetCoinsActiveStatus(!isFinishKey);
  }
}

Sequence KeyPickup::CollectSequence(PawnView& /*pawn*/) {
  // The position is taken before the wait, as the start of the display's flight. Slots count from
  // 0: the second held key has keyCount 2 and flies to slot 1.
  const Vec3 from = transform().position();
  co_await WaitFrame{};
  if (playKeyAddAnimation) playKeyAddAnimation(from, Var::gameSaveData().keyCount - 1);
  gameObject().SetActive(false);
}

// --- Power-up boxes ---

void PowerupItem::Collect(PawnView& pawn) {
  // The lines after this call count the box whether or not Item::Collect accepted it, so overrides
  // must test the flags before calling here.
  Item::Collect(pawn);
  int collectedInRace = 1;
  if (GameLogic* logic = The::gameLogic) collectedInRace = ++logic->powerUpsCollected;
  if (collectedInRace >= Orvanta::gameConfig().powerUpCollectCap && pawn.track)
    HideAllOnTrack(*pawn.track, parentTrackPiece.get());
}

void PowerupItem::HideAllOnTrack(const Track& track, const TrackPiece* exceptionPiece) {
  // With a null `exceptionPiece`, boxes that have no parent piece are the ones kept.
  for (PowerupItem* item : track.powerUps)
    if (item && !item->collected && item->parentTrackPiece.get() != exceptionPiece) item->gameObject().SetActive(false);
}

void Magnet::Awake() {
  PowerupItem::Awake();
  // A generator of its own: a box's bob must not shift the draws that build the level.
  static Random bobPhases(0x6d61676eu);
  // A random starting point within the idle animation puts neighbouring boxes at different phases.
  if (animator) animator->animator().Play(IDLE_STATE, bobPhases.Value01());
}

void Magnet::Collect(PawnView& pawn) {
  // The base call returns nothing that tells a refusal from a collection, so the test is made here
  // first; without it a second contact would count the box and hand out the power-up again.
  if (!canCollect || collected) return;
  PowerupItem::Collect(pawn);
  if (!pawn.IsPlayer()) return;
  PickupFeedback::PlaySound(PickupFeedback::COLLECT_MAGNET, transform().position());
  PickupFeedback::LightImpact();
  pawn.SetMagnet(magnetPowerUp);
}

void WeaponItem::Collect(PawnView& pawn) {
  // The same guard as in Magnet::Collect, needed for the same reason: the count, the sound and the
  // weapon must follow one collection only.
  if (!canCollect || collected) return;
  PowerupItem::Collect(pawn);
  PickupFeedback::PlaySound(PickupFeedback::COLLECT_SWORDS, transform().position());
  pawn.SetWeapon(weaponSystem);
}

}  // namespace velora
