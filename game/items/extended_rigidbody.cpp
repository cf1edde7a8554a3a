/*
 * Turns collisions of a body into sound, a placed effect and vibration. Waking binds the body and
 * collider, applies the spin limit and resolves sound group names to clips. A collision is then
 * reduced to one number, the relative speed, which picks a feedback set by its bounds, and Fire
 * plays that set at the first contact point. Random choices come from one generator shared by
 * these bodies, apart from the global one.
 */
#include "game/items/extended_rigidbody.hpp"

#include <cmath>

#include "engine/core/random.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"
#include "game/util/audio.hpp"
#include "game/util/game_sound.hpp"
#include "game/util/audio_group.hpp"
#include "game/util/object_pooling.hpp"
#include "game/util/sound_library.hpp"
#include "game/util/vibration.hpp"

namespace velora {
namespace {
// Feedback is cosmetic: its draws never move the generator that lays out and plays a race.
Random& FeedbackRandom() {
  static Random random(0xFEEDu);
  return random;
}
}  // namespace

void ExtendedRigidbody::Awake() {
  if (!body) body = gameObject().GetComponent<Rigidbody>();
  if (!coll) coll = gameObject().GetComponent<Collider>();
  if (body) {
    body->SetMaxAngularVelocity(maxAngularVelocity);
    if (sleeping) body->Sleep();
  }
  TakeSoundGroups();
}

void ExtendedRigidbody::TakeSoundGroups() {
  if (tookSoundGroups_) return;
  const SoundLibrary& library = SoundLibrary::Get();
  // Leaves before the flag is set, so a call made before the library is loaded can be repeated
  // later. Once set, the flag stops a second pass from appending the same clips again.
  if (!library.loaded()) return;
  tookSoundGroups_ = true;
  // Clips are added after those already in `sounds`. Unknown groups and null clips are skipped,
  // and a clip found in two groups is listed twice, so it is drawn twice as often.
  for (CollisionFeedback& set : collisionSets)
    for (const std::string& name : set.soundGroups)
      if (const AudioGroup* group = library.Find(name))
        for (const AudioClip* clip : group->clipList)
          if (clip) set.sounds.push_back(clip);
}

// Order decides where ranges overlap: with sets of 0 to 5 and 3 to 40, an impact of 4 takes the
// first, and exactly 5 takes the second because bounds are strict.
int ExtendedRigidbody::FeedbackFor(float impact) const {
  for (size_t i = 0; i < collisionSets.size(); ++i)
    if (collisionSets[i].Accepts(impact)) return static_cast<int>(i);
  return -1;
}

void ExtendedRigidbody::OnCollisionEnter(const Collision& collision) {
  // Fire is given contacts[0], so a collision without contacts has to stop here.
  if (collision.contactCount <= 0) return;
  const float impact = glm::length(collision.relativeVelocity);
  const int index = FeedbackFor(impact);
  if (index >= 0) Fire(index, impact, collision.contacts[0].point, collision.contacts[0].normal);
}

// `index` is used unchecked, so it must be a valid position in `collisionSets`, never the -1 of
// FeedbackFor.
void ExtendedRigidbody::Fire(int index, float impact, const Vec3& point, const Vec3& normal) {
  const CollisionFeedback& set = collisionSets[static_cast<size_t>(index)];
  Random& random = FeedbackRandom();
  ++fired_;
  lastSound_ = nullptr;
  lastEffect_ = nullptr;
  if (!set.sounds.empty()) {
    const AudioClip* clip = set.sounds[static_cast<size_t>(random.Range(0, static_cast<int>(set.sounds.size())))];
    // With randomPitch 0.15, a draw of 0 gives pitch 0.85 and a draw of 1 gives 1.15.
    const float pitch = 1.0f + set.randomPitch * (2.0f * random.Value() - 1.0f);
    // Loudness grows with the impact: speed 5 at set volume 0.1 asks for 0.5.
    GameSound* sound = Audio::PlayClipAt(clip, point, nullptr, impact * set.volume, 1.0f, pitch, true, false);
    if (sound) sound->source.SetDistances(SOUND_MIN_DISTANCE, std::fmax(SOUND_MIN_DISTANCE, sound->source.maxDistance()));
    lastSound_ = sound;
  }
  if (!set.effectTemplates.empty()) {
    const Template* effect =
        set.effectTemplates[static_cast<size_t>(random.Range(0, static_cast<int>(set.effectTemplates.size())))];
    if (effect && effect->valid() && ObjectPooling::instance) {
      GameEffectPooledObject* made =
          ObjectPooling::instance->GetEffectObject(*effect, point, effect->root().transform().rotation());
      if (set.alignEffectToSurface) {
        Transform& placed = made->tempEffect ? made->tempEffect->transform() : made->transform();
        // Keeps the effect's heading but lays it along the surface, with the normal as its up.
        // When forward is almost parallel to the normal, the projection is too short to give a
        // direction and the rotation stays.
        const Vec3 along = math::ProjectOnPlane(placed.forward(), normal);
        if (math::Magnitude(along) > 0.02f) placed.SetRotation(math::LookRotation(math::Normalized(along), normal));
      }
      lastEffect_ = made;
    }
  }
  switch (set.vibrationType) {
    case ImpactVibration::Small: Vibration::Impact(Vibration::Strength::Light); break;
    case ImpactVibration::Medium: Vibration::Impact(Vibration::Strength::Medium); break;
    case ImpactVibration::Large: Vibration::Impact(Vibration::Strength::Heavy); break;
    case ImpactVibration::None: break;
  }
}

}  // namespace velora
