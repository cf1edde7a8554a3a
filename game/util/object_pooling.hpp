#pragma once
// The scene's pool of reusable objects of three kinds: plain objects, sound emitters and
// effect holders. Thirty emitters and thirty holders are made when the pool wakes; a kind
// with no idle member grows by one, so the pool never refuses. Members are never destroyed by
// the pool; they die with the scene.
//
// Copies of whole effect templates are kept when their use ends and handed to the next use of
// the same template, so effects taken all through a race allocate nothing once warm.
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "game/util/audio_pooled_object.hpp"
#include "game/util/game_effect_pooled_object.hpp"
#include "game/util/pooled_object.hpp"

namespace velora {

class GameObject;
class Template;
class Transform;

class ObjectPooling : public ComponentOf<ObjectPooling> {
 public:
  using PooledObjectSettings = PooledObject::PooledObjectSettings;
  using PooledObjectAudioSettings = AudioPooledObject::PooledObjectAudioSettings;
  using PooledObjectGameEffectSettings = GameEffectPooledObject::PooledObjectGameEffectSettings;

  static constexpr int AMOUNT_OF_PRECREATED_OBJECTS = 30;
  static inline ObjectPooling* instance = nullptr;

  Transform* basicParent = nullptr;   // "BasicObjects"
  Transform* audioParent = nullptr;   // "AudioObjects"
  Transform* effectParent = nullptr;  // "EffectObjects"
  std::vector<PooledObject*> availableObjects;

  BasicPooledObject* GetBasicObject(const PooledObjectSettings& settings);
  AudioPooledObject* GetAudioObject(const PooledObjectAudioSettings& settings);
  GameEffectPooledObject* GetEffectObject(const PooledObjectGameEffectSettings& settings);
  GameEffectPooledObject* GetEffectObject(const Template& original, const Vec3& position = Vec3(0.0f),
                                          const Quat& rotation = Quat(1.0f, 0.0f, 0.0f, 0.0f));

  // Switches the member off, calls its OnReturn and lists it as idle. A member already idle
  // is left as it is.
  void ReturnObject(PooledObject* pooledObject);
  // The same after `seconds` (game time when `useTimeScale`, else real time), unless the
  // member has been returned and taken again meanwhile. The pool keeps the time itself
  // rather than running a sequence per return: a sound's length then never changes the order
  // in which the game's own sequences run, so the races play the same with sound as without.
  void ReturnObject(PooledObject* pooledObject, float seconds, bool useTimeScale);

  // How many members of a kind exist (idle or in use).
  int CountOf(PooledObject::Kind kind) const;

  // Effect holders: a kept copy of `original` (switched off), or none; and back.
  GameObject* TakeEffectCopy(const Template& original);
  void KeepEffectCopy(const Template& original, GameObject& copy);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  PooledObject* Take(PooledObject::Kind kind);
  PooledObject& Create(PooledObject::Kind kind);
  struct PendingReturn {
    PooledObject* member;
    uint32_t use;
    double due;  // on the clock below
    bool gameTime;
  };

  std::vector<PooledObject*> members_;
  std::vector<PendingReturn> pendingReturns_;
  std::vector<std::pair<const GameObject*, GameObject*>> effectCopies_;  // template root, copy
};

}  // namespace velora
