#include "game/items/item.hpp"

#include "engine/scene/game_object.hpp"

namespace velora {

namespace {
Sequence DisappearSequence(Item& item) {
  co_await WaitSeconds{item.disappearDuration};
  item.gameObject().SetActive(false);
}
}  // namespace

void Item::Disappear() {
  GameObject& object = gameObject();
  if (!object.activeInHierarchy()) {
    if (!canCollect) return;
    canCollect = false;
    object.SetActive(false);
    return;
  }
  canCollect = false;
  // The "Disappear" animation trigger joins here once items have animators.
  StartSequence(DisappearSequence(*this));
}

}  // namespace velora
