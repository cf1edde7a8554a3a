/*
 * Gives pool members their default behaviour: switched off when made, and placed before being
 * switched on when taken.
 */
#include "game/util/pooled_object.hpp"

#include "engine/scene/game_object.hpp"

namespace velora {

void PooledObject::OnCreate() { gameObject().SetActive(false); }

void PooledObject::Initialize(const PooledObjectSettings& settings) {
  transform().SetPosition(settings.position);
  gameObject().SetActive(settings.enabled);
}

}  // namespace velora
