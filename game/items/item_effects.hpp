#pragma once
// The coins' and keys' collect burst: the registry's `coinCollect` effect, or on a low-end
// device its `coinLowGraphicsCollect` (none when that is unset). A few copies of each are made
// once per scene, at the first pick-up, and replayed in turn, so a streak of coins makes
// nothing new in the fixed step where the pick-ups happen.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class GameObject;
class ParticleSystem;
class Template;

class ItemEffects : public ComponentOf<ItemEffects> {
 public:
  static constexpr int COPIES = 8;

  // Plays the collect burst at `position`: nothing without a registry or a template.
  static void SpawnCoinCollect(const Vec3& position, const Quat& rotation);
  // The effect a pick-up shows on this device: the low-graphics one on a low-end device.
  static const Template* CoinCollectTemplate();

 protected:
  void OnDestroy() override;

 private:
  void Play(const Template& effect, const Vec3& position, const Quat& rotation);
  static inline ItemEffects* current_ = nullptr;
  const Template* made_ = nullptr;  // the template the copies were made from
  std::vector<GameObject*> copies_;
  std::vector<std::vector<ParticleSystem*>> systems_;  // of each copy
  size_t next_ = 0;
};

}  // namespace velora
