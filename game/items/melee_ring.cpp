/*
 * Manages the swords circling a vehicle, with the weapons list as the state its parts share. Setup
 * fills the list with hidden swords, spaces them, and starts the sequence that reveals them and,
 * for a timed ring, the one that later sheds them. Hits go through the front sword, and Arrange
 * closes the gap whenever the list shrinks but is not emptied by a spent sword. LateUpdate keeps
 * the whole ring on its owner.
 */
#include "game/items/melee_ring.hpp"

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"
#include "game/items/pickup_feedback.hpp"
#include "game/items/prop.hpp"
#include "game/items/weapon.hpp"
#include "game/services/orvanta.hpp"
#include "game/track/pawn_view.hpp"

namespace velora {

namespace {
const Quat IDENTITY{1.0f, 0.0f, 0.0f, 0.0f};
constexpr float SWORD_HEIGHT = 1.0f;
}  // namespace

float MeleeRing::SecondsPerSword() {
  const OrvantaGameConfig& config = Orvanta::gameConfig();
  if (!(config.meleeRingDuration > 0.0f)) return 0.0f;
  // A timed ring without a usable time per sword falls back to 1 second, so SwordCount never
  // divides by zero.
  return config.singleSwordDuration > 0.0f ? config.singleSwordDuration : 1.0f;
}

int MeleeRing::SwordCount() {
  const OrvantaGameConfig& config = Orvanta::gameConfig();
  const float perSword = SecondsPerSword();
  // Rounded up so that a remainder gets a sword of its own: 10 seconds at 3 per sword makes 4.
  if (perSword > 0.0f) return static_cast<int>(std::ceil(config.meleeRingDuration / perSword));
  return config.swordCount;
}

// Needs n above 0. Sword 1 of 4 has theta at 90 degrees, which puts it at (0, 1, 2) with a yaw of
// 180 - 90 = 90.
Vec3 MeleeRing::SwordPosition(int i, int n) {
  const float theta = 2.0f * math::PI * static_cast<float>(i) / static_cast<float>(n);
  return Vec3(RADIUS * std::cos(theta), SWORD_HEIGHT, RADIUS * std::sin(theta));
}

float MeleeRing::SwordYaw(int i, int n) {
  const float theta = 2.0f * math::PI * static_cast<float>(i) / static_cast<float>(n);
  return 180.0f - theta * math::RAD2DEG;
}

void MeleeRing::Setup(PawnView& owner) {
  PowerUp::Setup(owner);
  ClearWeapons();
  amount = SwordCount();
  if (sword.valid()) {
    for (int i = 0; i < amount; ++i) {
      GameObject& object = scene().Instantiate(sword, transform().position(), IDENTITY, &transform());
      Weapon* weapon = object.GetComponent<Weapon>();
      // An object without a Weapon is dropped, so the list can end up shorter than amount.
      if (!weapon) {
        scene().Destroy(&object);
        continue;
      }
      weapon->Hide();
      weapon->ownerPawn = &owner;
      weapon->ownerSystem = this;
      weapons.push_back(weapon);
    }
  }
  Arrange();
  PlaySound(PickupFeedback::DRAW_SWORDS, transform().position());
  appearSequence_ = StartSequence(AppearSequence());
  const float perSword = SecondsPerSword();
  if (perSword > 0.0f) durationSequence_ = StartSequence(DurationSequence(perSword));
}

Sequence MeleeRing::AppearSequence() {
  // No sword is active until the last has appeared. The wait also follows the last one, so five
  // swords take about 5 * 0.03 = 0.15 seconds.
  for (Weapon* weapon : weapons) weapon->active = false;
  for (size_t i = 0; i < weapons.size(); ++i) {
    weapons[i]->Appear();
    co_await WaitSeconds{SWORD_APPEAR_GAP};
  }
  for (Weapon* weapon : weapons) weapon->active = true;
}

Sequence MeleeRing::DurationSequence(float seconds) {
  // This wait is the first sword's time; the shedding then removes one at once and waits between
  // the rest. Four swords at 3 seconds each go at about 3, 6, 9 and 12.
  co_await WaitSeconds{seconds};
  Disappear();
}

void MeleeRing::Disappear() {
  // A second call replaces the running sequence, so two never shed swords side by side.
  disappearSequence_.Stop();
  disappearSequence_ = StartSequence(DisappearSequence(SecondsPerSword()));
}

Sequence MeleeRing::DisappearSequence(float secondsPerSword) {
  while (!weapons.empty()) {
    Weapon* first = weapons.front();
    first->active = false;
    scene().Destroy(&first->gameObject());
    // The list holds plain pointers, so the destroyed sword must leave it before Arrange walks it.
    weapons.erase(weapons.begin());
    Arrange();
    co_await WaitSeconds{secondsPerSword};
  }
  co_await WaitFrame{};
  // The list is empty: what is left of clearing is stopping the timer (this sequence ends here).
  durationSequence_.Stop();
}

void MeleeRing::RemoveWeapon(Weapon& weapon) {
  // Comes first because the empty test and the new spacing go by the list as this call leaves it.
  WeaponSystem::RemoveWeapon(weapon);
  if (weapons.empty()) {
    if (ownerPawn) ownerPawn->RemoveWeapon();
    return;
  }
  Arrange();
}

void MeleeRing::ClearWeapons() {
  durationSequence_.Stop();
  disappearSequence_.Stop();
  WeaponSystem::ClearWeapons();
}

void MeleeRing::Arrange() {
  const int n = static_cast<int>(weapons.size());
  for (int i = 0; i < n; ++i) {
    Transform& t = weapons[i]->transform();
    t.SetLocalPosition(SwordPosition(i, n));
    t.SetLocalRotation(math::Euler(0.0f, SwordYaw(i, n), 0.0f));
  }
}

void MeleeRing::LateUpdate() {
  if (!ownerPawn) return;
  const PawnView& owner = *ownerPawn;
  // Taken from the clock and not summed per frame, so the spin does not depend on frame rate: 0.9
  // seconds is one full turn.
  spinRot = SPIN_RATE * static_cast<float>(Time::time());
  const Transform* center = &owner.CenterPivot();
  transform().SetPosition(center->position());
  // Applied from right to left: the swords spin about the ring's own axis, which is then tilted by
  // the pitch and turned along the path.
  transform().SetRotation(PathRotation(owner) * math::Euler(owner.pitch, 0.0f, 0.0f) * math::Euler(0.0f, spinRot, 0.0f));
}

void MeleeRing::OnTriggerEnter(Collider& other) {
  if (weapons.empty()) return;
  Rigidbody* body = other.attachedRigidbody();
  // A prop is sought on the body's object, since the collider may sit on a child, while a pawn is
  // sought on the collider's own object.
  GameObject& tested = body ? body->gameObject() : other.gameObject();
  if (Prop* prop = tested.GetComponent<Prop>()) {
    weapons.front()->HitProp(*prop);
    return;
  }
  PawnView* pawn = other.gameObject().GetComponent<PawnView>();
  if (pawn && pawn != ownerPawn) weapons.front()->HitPawn(*pawn);
}

}  // namespace velora
