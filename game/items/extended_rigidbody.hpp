#pragma once
// Impact feedback of a physical object (a prop, a piece of debris): when it hits something
// hard enough, the first matching feedback set plays one of its sounds at the contact, puts
// one of its effects there and shakes the phone. Sounds and effects come from the scene's
// pool, so a shower of debris allocates nothing once the pool is warm.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_ref.hpp"
#include "engine/scene/template.hpp"

namespace velora {

class AudioClip;
class Collider;
class GameEffectPooledObject;
class GameSound;
class Rigidbody;

class ExtendedRigidbody : public ComponentOf<ExtendedRigidbody> {
 public:
  enum class ImpactVibration { None = 0, Small = 1, Medium = 2, Large = 3 };

  struct CollisionFeedback {
    std::string Name;  // an editor label
    float minImpact = 0.0f;
    float maxImpact = 5.0f;
    std::vector<const AudioClip*> sounds;
    // Sound groups named by content; their clips join `sounds` when the object wakes (the
    // groups are rendered after the content is read).
    std::vector<std::string> soundGroups;
    float volume = 1.0f;
    float randomPitch = 0.0f;
    std::vector<const Template*> effectTemplates;
    bool alignEffectToSurface = false;
    ImpactVibration vibrationType = ImpactVibration::None;

    // Both bounds at or below zero accept every impact; otherwise strictly between them.
    bool Accepts(float impact) const {
      return (minImpact <= 0.0f && maxImpact <= 0.0f) || (minImpact < impact && impact < maxImpact);
    }
  };

  static constexpr float SOUND_MIN_DISTANCE = 4.0f;

  bool sleeping = false;  // put the body to sleep when it is created
  float maxAngularVelocity = 60.0f;
  std::vector<CollisionFeedback> collisionSets;
  SceneRef<Rigidbody> body;
  SceneRef<Collider> coll;

  // Adds the clips of every set's `soundGroups` to its `sounds`, once; the groups come from
  // the run's sound library. Called on waking; an owner that wakes before its pieces (a prop
  // skin) calls it for them, so a smash allocates nothing.
  void TakeSoundGroups();

  // The index of the feedback set that answers an impact of `impact`, or -1.
  int FeedbackFor(float impact) const;
  // Fires set `index` at `point` with `normal` for an impact of `impact`.
  void Fire(int index, float impact, const Vec3& point, const Vec3& normal);

  int firedCount() const { return fired_; }
  // What the last firing took from the pool; none when it played or placed nothing. Pooled
  // members serve other uses once their time is over.
  const GameSound* lastSound() const { return lastSound_; }
  const GameEffectPooledObject* lastEffect() const { return lastEffect_; }

 protected:
  void Awake() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  int fired_ = 0;
  bool tookSoundGroups_ = false;
  const GameSound* lastSound_ = nullptr;
  const GameEffectPooledObject* lastEffect_ = nullptr;
};

}  // namespace velora
