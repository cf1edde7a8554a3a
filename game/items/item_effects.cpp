/*
 * Replays a pooled particle burst where something is picked up. SpawnCoinCollect chooses the
 * template for the device, creates the component in the active scene if none is live, and passes
 * on to Play, which builds the copies when needed and takes them in rotation. The static pointer
 * ties the calls together and is cleared in OnDestroy.
 */
#include "game/items/item_effects.hpp"

#include "engine/render/particle_system.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/template.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/the.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/velora_initializer.hpp"

namespace velora {

const Template* ItemEffects::CoinCollectTemplate() {
  const ResourceManager* resources = The::resources;
  if (!resources) return nullptr;
  const bool lowEnd = VeloraInitializer::badDevice;
  const Template& effect = lowEnd ? resources->effects.coinLowGraphicsCollect : resources->effects.coinCollect;
  return effect.valid() ? &effect : nullptr;
}

void ItemEffects::SpawnCoinCollect(const Vec3& position, const Quat& rotation) {
  const Template* effect = CoinCollectTemplate();
  Scene* scene = Scene::ActivePointer();
  if (!effect || !scene) return;
  if (!current_) current_ = &scene->CreateGameObject("ItemEffects").AddComponent<ItemEffects>();
  current_->Play(*effect, position, rotation);
}

void ItemEffects::Play(const Template& effect, const Vec3& position, const Quat& rotation) {
  // Templates are compared by address, so repeating the same effect reuses the copies and a
  // different one replaces them.
  if (made_ != &effect) {
    for (GameObject* copy : copies_) scene().Destroy(copy);
    copies_.clear();
    systems_.clear();
    for (int i = 0; i < COPIES; ++i) {
      GameObject& copy = scene().Instantiate(effect, &transform());
      copies_.push_back(&copy);
      systems_.push_back(copy.GetComponentsInChildren<ParticleSystem>(true));
    }
    made_ = &effect;
    next_ = 0;
  }
  GameObject& copy = *copies_[next_];
  const std::vector<ParticleSystem*>& systems = systems_[next_];
  // The index runs 0 to 7 and wraps, so a ninth burst restarts the first copy even if it is still
  // playing.
  next_ = (next_ + 1) % copies_.size();
  copy.transform().SetPosition(position);
  copy.transform().SetRotation(rotation);
  for (ParticleSystem* system : systems) {
    system->Clear();
    system->Play();
  }
}

void ItemEffects::OnDestroy() {
  if (current_ == this) current_ = nullptr;
}

}  // namespace velora
