#include "game/economy/coin_add_effect.hpp"

#include "engine/render/camera.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/the.hpp"
#include "game/racing/player.hpp"
#include "game/screens/menu_screen.hpp"
#include "game/ui/in_game_screen.hpp"

namespace velora {

void CoinAddEffect::LateUpdate() {
  InGameScreen* screen = MenuScreen::FindMenuScreen<InGameScreen>();
  GameObject* label = screen ? screen->currentCoinAddEffect : nullptr;
  const Camera* camera = Camera::main();
  if (!label || !label->activeInHierarchy() || !camera || !The::player) return;
  RectTransform* rect = label->GetComponent<RectTransform>();
  const RectTransform* parent = rect ? rect->parentRect() : nullptr;
  if (!parent) return;
  const Vec3 viewport = camera->WorldToViewportPoint(The::player->transform().position());
  if (viewport.z <= 0.0f) return;  // behind the camera: the label stays where it is
  const UiRect& area = parent->rect();
  // The label is pinned to its parent's centre: its offset is the point's distance from it.
  rect->anchoredPosition = Vec2((viewport.x - 0.5f) * area.width, (viewport.y - 0.5f) * area.height + RISE);
}

}  // namespace velora
