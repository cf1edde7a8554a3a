#pragma once
// The pool's effect holder: a GameEffect that times one use of an effect, either particle
// systems copied from templates or a whole effect template copied under the holder.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/template.hpp"
#include "game/util/game_effect.hpp"
#include "game/util/pooled_object.hpp"

namespace velora {

class GameObject;

class GameEffectPooledObject : public ComponentOf<GameEffectPooledObject, PooledObject> {
 public:
  struct PooledObjectGameEffectSettings : PooledObjectSettings, GameEffect::GameEffectSettings {
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  GameEffect* effect = nullptr;
  GameObject* tempEffect = nullptr;   // the copy of a whole effect template, while in use
  Template tempTemplate;              // what tempEffect is a copy of

  Kind kind() const override { return Kind::Effect; }
  void OnCreate() override;
  void Initialize(const PooledObjectSettings& settings) override;
  void Initialize(const Template& original, const Vec3& position, const Quat& rotation);
  void OnReturn() override;

 private:
  std::vector<GameObject*> systemCopies_;  // copies made from particle-system templates
};

}  // namespace velora
