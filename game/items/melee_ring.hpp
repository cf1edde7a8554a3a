#pragma once
// The ring of swords spinning around a vehicle: it appears sword by sword, then each sword
// that breaks a prop for the player or knocks a racer out is spent; the last one spent takes
// the ring from its owner. With a total duration configured it also sheds a sword every
// `singleSwordDuration` seconds.
#include "engine/scene/template.hpp"
#include "game/items/weapon_system.hpp"

namespace velora {

class Collider;

class MeleeRing : public ComponentOf<MeleeRing, WeaponSystem> {
 public:
  static constexpr float RADIUS = 2.0f;
  static constexpr float SPIN_RATE = 400.0f;           // degrees per second
  static constexpr float SWORD_APPEAR_GAP = 0.03f;     // seconds between swords appearing

  Template sword;  // a MeleeWeapon
  float spinRot = 0.0f;
  int amount = 0;

  MeleeRing() = default;
  MeleeRing(const MeleeRing& other) : ComponentOf<MeleeRing, WeaponSystem>(other), sword(other.sword) {}

  void Setup(PawnView& owner) override;
  void Disappear() override;
  void RemoveWeapon(Weapon& weapon) override;
  void ClearWeapons() override;

  // The swords a ring is made with, and the seconds each lasts when the ring is timed (0: not).
  static int SwordCount();
  static float SecondsPerSword();
  // Sword i of n on the ring: its local position and yaw.
  static Vec3 SwordPosition(int i, int n);
  static float SwordYaw(int i, int n);

 protected:
  void LateUpdate() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void Arrange();
  Sequence AppearSequence();
  Sequence DurationSequence(float seconds);
  Sequence DisappearSequence(float secondsPerSword);

  SequenceHandle appearSequence_;
  SequenceHandle durationSequence_;
  SequenceHandle disappearSequence_;
};

}  // namespace velora
