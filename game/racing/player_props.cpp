// Player: what the vehicle does to the props it meets. A blocking prop stops it with sparks
// and a knock, and one on a kinematic body smashes when hit fast along the track; a loose
// object it drives into is thrown up and spun.
#include <cmath>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/game_object.hpp"
#include "game/items/prop.hpp"
#include "game/racing/pawn_effects.hpp"
#include "game/racing/player.hpp"
#include "game/racing/player_rules.hpp"
#include "game/track/track_layers.hpp"

namespace velora {

void Player::OnPropCollisionStay(Prop* prop, const RaycastHit& hit) {
  if (!prop || !prop->pawnBlocker || prop->grabbed) return;
  const float now = static_cast<float>(Time::time());
  const float speed = math::Magnitude(velocity);
  if (speed > PlayerRules::PROP_KNOCK_SPEED && now > timeSinceCollisionWithProp + PlayerRules::PROP_KNOCK_INTERVAL) {
    if (effects) {
      if (speed > PlayerRules::PROP_SPARKS_SPEED) effects->PlayCollisionSparks(hit.point);
      if (const AudioGroup* own = prop->SkinImpactSound())
        effects->PlayCollisionSound(own, hit.point);
      else
        effects->PlayCollisionSound(PawnEffects::Sound::VehicleCollision, hit.point);
    }
    timeSinceCollisionWithProp = now;
  }
  if (std::fabs(velocity.z) > PlayerRules::PROP_BREAK_SPEED && prop->body && prop->body->isKinematic())
    prop->Break(0.5f * (PathSpaceRotation() * velocity) + Vec3(0.0f, 5.0f, 0.0f), this);
}

void Player::OnCollisionEnter(const Collision& collision) {
  if (!collision.gameObject || collision.gameObject->layer != TrackLayers::LOOSE_OBJECT) return;
  if (velocity.z <= 0.5f || !collision.rigidbody || collision.rigidbody->isKinematic()) return;
  Rigidbody& body = *collision.rigidbody;
  body.SetVelocity(body.velocity() + 0.7f * worldSpaceVelocity + Vec3(0.0f, 10.0f, 0.0f));
  Random& random = Random::Global();
  body.SetAngularVelocity(random.OnUnitSphere() * static_cast<float>(random.Range(10, 20)));
}

}  // namespace velora
