#pragma once
// The coin magnet: for `magnetDuration` seconds of game time it pulls every coin of the
// owner's current and next piece that lies no further ahead than `magnetRange`, and its
// graphic swings toward the nearest coin within sight.
#include "engine/core/math.hpp"
#include "engine/sequence/sequence.hpp"
#include "game/items/power_up.hpp"

namespace velora {

class AnimatorComponent;
class Coin;
class GameObject;
class Transform;

class MagnetPowerUp : public ComponentOf<MagnetPowerUp, PowerUp> {
 public:
  static constexpr const char* APPEAR_TRIGGER = "Appear";
  static constexpr const char* DISAPPEAR_TRIGGER = "Disappear";
  static constexpr float MAX_MAGNET_VIEWDISTNCE = 50.0f;  // the graphic aims at nearer coins only
  // Seconds between the disappear animation's start and the magnet's removal.
  static constexpr float DISAPPEAR_SECONDS = 0.6f;

  // Found by name in the magnet's own tree when they wake unset: "CenterPoint", "Pivot",
  // "Graphics" (with its animator).
  Transform* centerPoint = nullptr;
  Transform* pivotTransform = nullptr;
  GameObject* graphicsHolder = nullptr;
  AnimatorComponent* animator = nullptr;
  Quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 targetPosition{0.0f};

  MagnetPowerUp() { type = PowerUpType::Magnet; }
  MagnetPowerUp(const MagnetPowerUp& other);

  void Setup(PawnView& owner) override;
  void Disappear() override;
  // Starts the pull of every coin in reach and answers the nearest coin in sight, or none.
  Coin* CollectNearestCoins();

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  Sequence ExpirySequence(float seconds);
  SequenceHandle durationTimer_;
};

}  // namespace velora
