/*
 * Runs a held magnet from set-up to removal. Setup shows the graphic and, for a positive duration,
 * starts the sequence that later plays the disappearance and asks the owner to remove the magnet.
 * Meanwhile LateUpdate calls CollectNearestCoins, which both starts the pull of coins in reach and
 * returns the one to aim at, then eases the pivot toward that aim or its resting pose. Without an
 * owner or a pivot LateUpdate does nothing, the pull included.
 */
#include "game/items/magnet_power_up.hpp"

#include <limits>

#include "engine/anim/animator_component.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_search.hpp"
#include "engine/scene/transform.hpp"
#include "game/items/item.hpp"
#include "game/services/orvanta.hpp"
#include "game/track/pawn_view.hpp"
#include "game/track/track_piece.hpp"

namespace velora {

namespace {
constexpr float PIVOT_FOLLOW_RATE = 10.0f;  // of the way to the target place per second
constexpr float PIVOT_TURN_RATE = 5.0f;
const Vec3 AIMED_PIVOT_OFFSET{0.0f, 2.5f, 1.2f};
const Vec3 RESTING_PIVOT_OFFSET{1.0f, 2.5f, 1.0f};

bool HasCoins(const TrackPiece* piece) { return piece && !piece->coins.empty(); }
}  // namespace

// The links into its own tree are found again by the copy when it wakes.
MagnetPowerUp::MagnetPowerUp(const MagnetPowerUp& other) : ComponentOf<MagnetPowerUp, PowerUp>(other) {
  type = other.type;
}

void MagnetPowerUp::Awake() {
  const Transform& root = transform();
  if (!centerPoint) centerPoint = FindInTree(root, "CenterPoint");
  if (!pivotTransform) pivotTransform = FindInTree(root, "Pivot");
  if (!graphicsHolder) {
    if (Transform* graphics = FindInTree(root, "Graphics")) graphicsHolder = &graphics->gameObject();
  }
  if (!animator && graphicsHolder) animator = graphicsHolder->GetComponent<AnimatorComponent>();
  // This fallback reads pivotTransform, so it has to follow the pivot's search. Afterwards
  // centerPoint is set whatever the tree holds.
  if (!centerPoint) centerPoint = pivotTransform ? pivotTransform : &transform();
}

void MagnetPowerUp::Setup(PawnView& owner) {
  PowerUp::Setup(owner);
  if (graphicsHolder) graphicsHolder->SetActive(true);
  if (animator) animator->animator().SetTrigger(APPEAR_TRIGGER);
  const float duration = Orvanta::gameConfig().magnetDuration;
  // With a duration of 0 or less no timer runs, and the magnet stays until something else removes
  // it.
  if (duration > 0.0f) durationTimer_ = StartSequence(ExpirySequence(duration));
}

Sequence MagnetPowerUp::ExpirySequence(float seconds) {
  co_await WaitSeconds{seconds};
  Disappear();
  // Disappear only sets a trigger, so LateUpdate goes on pulling coins during this wait. A
  // duration of 10 leads to removal after about 10.6 seconds.
  co_await WaitSeconds{DISAPPEAR_SECONDS};
  if (ownerPawn) ownerPawn->RemoveMagnet();
}

void MagnetPowerUp::Disappear() {
  if (animator) animator->animator().SetTrigger(DISAPPEAR_TRIGGER);
}

void MagnetPowerUp::LateUpdate() {
  if (!ownerPawn || !pivotTransform) return;
  const PawnView& owner = *ownerPawn;
  Coin* nearest = nullptr;
  if (HasCoins(owner.currentTrackPiece) || HasCoins(owner.nextTrackPiece)) nearest = CollectNearestCoins();
  if (nearest) {
    targetRotation = math::LookRotation(math::Normalized(nearest->transform().position() - pivotTransform->position()));
    const float yaw = math::EulerAngles(targetRotation).y;
    // Only the yaw turns the offset, so the pivot keeps its height of 2.5 however steep the aim. A
    // yaw of 90 degrees turns (0, 2.5, 1.2) into (1.2, 2.5, 0).
    targetPosition = math::Euler(0.0f, yaw, 0.0f) * AIMED_PIVOT_OFFSET;
  } else {
    targetRotation = PathRotation(owner);
    targetPosition = RESTING_PIVOT_OFFSET;
  }
  const float dt = Time::deltaTime();
  pivotTransform->SetLocalPosition(math::Lerp(pivotTransform->localPosition, targetPosition, PIVOT_FOLLOW_RATE * dt));
  pivotTransform->SetRotation(math::Nlerp(pivotTransform->rotation(), targetRotation, PIVOT_TURN_RATE * dt));
}

Coin* MagnetPowerUp::CollectNearestCoins() {
  if (!ownerPawn) return nullptr;
  const PawnView& owner = *ownerPawn;
  const Vec3 forward = PathForward(owner);
  // Reach is measured along the path from this point. With a range of 30, a coin 25 ahead gives -5
  // and is pulled, while one 35 ahead gives 5 and is not.
  const Vec3 reachPoint = PathPosition(owner) + forward * Orvanta::gameConfig().magnetRange;
  const Vec3 pivot = pivotTransform ? pivotTransform->position() : transform().position();
  float bestDistance = std::numeric_limits<float>::infinity();
  Coin* nearest = nullptr;
  const auto consider = [&](const TrackPiece* piece) {
    if (!piece) return;
    for (ContentItem* item : piece->coins) {
      Coin* const coin = static_cast<Coin*>(item);  // the piece lists its coins by their kind
      if (!coin || !coin->gameObject().activeInHierarchy()) continue;
      const Vec3 position = coin->transform().position();
      // No sideways limit: level with the vehicle or behind it counts as in reach.
      if (!(glm::dot(forward, position - reachPoint) > 0.0f) && !coin->distanceCollecting)
        coin->DistanceCollect(*this);
      // Sight is measured from the pivot and apart from reach, so a coin too far ahead to be
      // pulled can still be aimed at, as can one already on its way.
      const float distance = math::Magnitude(position - pivot);
      if (distance < bestDistance && distance < MAX_MAGNET_VIEWDISTNCE) {
        bestDistance = distance;
        nearest = coin;
      }
    }
  };
  consider(owner.currentTrackPiece);
  if (HasCoins(owner.nextTrackPiece)) consider(owner.nextTrackPiece);
  return nearest;
}

}  // namespace velora
