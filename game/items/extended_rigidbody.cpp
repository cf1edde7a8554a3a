#include "game/items/extended_rigidbody.hpp"

#include "engine/core/random.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"

namespace velora {

void ExtendedRigidbody::Awake() {
  if (!body) body = gameObject().GetComponent<Rigidbody>();
  if (!coll) coll = gameObject().GetComponent<Collider>();
  if (body) {
    body->SetMaxAngularVelocity(maxAngularVelocity);
    if (sleeping) body->Sleep();
  }
  impactSource_.SetSpatialBlend(1.0f);
}

int ExtendedRigidbody::FeedbackFor(float impact) const {
  for (size_t i = 0; i < collisionSets.size(); ++i)
    if (collisionSets[i].Accepts(impact)) return static_cast<int>(i);
  return -1;
}

void ExtendedRigidbody::OnCollisionEnter(const Collision& collision) {
  if (collision.contactCount <= 0) return;
  const float impact = glm::length(collision.relativeVelocity);
  const int index = FeedbackFor(impact);
  if (index >= 0) Fire(index, impact, collision.contacts[0].point, collision.contacts[0].normal);
}

void ExtendedRigidbody::Fire(int index, float impact, const Vec3& point, const Vec3& normal) {
  const CollisionFeedback& set = collisionSets[static_cast<size_t>(index)];
  Random& random = Random::Global();
  ++fired_;
  if (!set.sounds.empty()) {
    const AudioClip* clip = set.sounds[static_cast<size_t>(random.Range(0, static_cast<int>(set.sounds.size())))];
    impactSource_.SetPosition(point);
    impactSource_.SetDistances(SOUND_MIN_DISTANCE, std::fmax(SOUND_MIN_DISTANCE, impactSource_.maxDistance()));
    impactSource_.SetPitch(1.0f + set.randomPitch * (2.0f * random.Value() - 1.0f));
    impactSource_.PlayOneShot(clip, impact * set.volume);
  }
  if (!set.effectTemplates.empty()) {
    const Template* effect =
        set.effectTemplates[static_cast<size_t>(random.Range(0, static_cast<int>(set.effectTemplates.size())))];
    if (effect && effect->valid()) {
      GameObject& made = scene().Instantiate(*effect, point, effect->root().transform().rotation());
      if (set.alignEffectToSurface) {
        const Vec3 along = math::ProjectOnPlane(made.transform().forward(), normal);
        if (math::Magnitude(along) > 0.02f) made.transform().SetRotation(math::LookRotation(math::Normalized(along), normal));
      }
    }
  }
  // The vibration (light, medium, heavy for Small, Medium, Large) joins with the device
  // service; nothing on this platform vibrates.
}

}  // namespace velora
