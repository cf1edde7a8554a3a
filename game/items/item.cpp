#include "game/items/item.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/economy/upgrade_button.hpp"
#include "game/racing/pawn.hpp"
#include "game/services/orvanta.hpp"
#include "game/track/finish_track_piece.hpp"
#include "game/track/track.hpp"

namespace velora {

namespace {
constexpr int MAX_HELD_KEYS = 3;

Sequence DisappearSequence(Item& item) {
  co_await WaitSeconds{item.disappearDuration};
  item.gameObject().SetActive(false);
}
}  // namespace

void Item::Collect(Pawn& pawn) {
  if (!canCollect || collected) return;
  collected = true;
  // The "Collect" animation trigger joins here once items have animators.
  StartSequence(CollectSequence(pawn));
}

Sequence Item::CollectSequence(Pawn& pawn) {
  Transform& self = transform();
  const Vec3 start = self.position();
  float t = 0.0f;
  while (t < 1.0f) {
    t = std::min(1.0f, t + FLY_IN_RATE * Time::deltaTime());
    const Vec3 target = pawn.transform().position() + 2.0f * pawn.transform().up();
    self.SetPosition(math::Lerp(start, target, t) + Vec3(0.0f, std::sin(t * math::PI), 0.0f));
    self.localScale = Vec3(1.0f - 0.7f * t);
    co_await WaitFrame{};
  }
  gameObject().SetActive(false);
}

void Item::Disappear() {
  GameObject& object = gameObject();
  if (!object.activeInHierarchy()) {
    if (!canCollect) return;
    canCollect = false;
    object.SetActive(false);
    return;
  }
  canCollect = false;
  // The "Disappear" animation trigger joins here once items have animators.
  StartSequence(DisappearSequence(*this));
}

void Coin::Collect(Pawn& pawn) {
  if (collected) return;
  collected = true;
  // The pick-up sound, the collect effect and the light haptic join with the sound groups,
  // the game effects and the device haptics.
  pawn.AddCoins(Var::GetUpgradeValue(UpgradeButton::UpgradeType::CoinBonus));
  gameObject().SetActive(false);
}

void KeyPickup::Collect(Pawn& pawn) {
  if (!pawn.IsPlayer() || !canCollect || collected) return;
  int keysCollected = 1;
  if (GameLogic* logic = The::gameLogic) keysCollected = ++logic->keysCollected;
  GameSaveData& save = Var::gameSaveData();
  save.keyCount = std::min(save.keyCount + 1, MAX_HELD_KEYS);
  Item::Collect(pawn);
  // The pick-up sound, the collect effect and the light haptic join with the sound groups,
  // the game effects and the device haptics.
  if (Track* track = pawn.track) {
    if (keysCollected < Orvanta::gameConfig().keyCollectCapOnTrack)
      track->HideFinishKeys();
    else
      track->HideAllKeys();
    if (track->finishPiece) track->finishPiece->SetCoinsActiveStatus(!isFinishKey);
  }
}

Sequence KeyPickup::CollectSequence(Pawn& /*pawn*/) {
  co_await WaitFrame{};
  // The key's flight to its slot on the keys display joins with that display.
  gameObject().SetActive(false);
}

}  // namespace velora
