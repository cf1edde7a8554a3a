/*
 * Lists the open screen's buttons and turns the first usable one, in PROCEED_BUTTONS order, into a
 * pixel position.
 */
#include "game/ui/screen_tap_targets.hpp"

#include <cstring>
#include <vector>

#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/screens/menu_screen.hpp"

namespace velora {

bool ScreenTapTargets::Find(Vec2& pixels) {
  MenuScreen* screen = MenuScreen::currentMenu;
  // A current menu that is closed or inactive offers nothing to tap.
  if (!screen || !screen->open || !screen->gameObject().activeInHierarchy()) return false;
  static std::vector<UiButton*> buttons;  // kept: the bot asks every few frames
  buttons.clear();
  screen->gameObject().GetComponentsInChildren<UiButton>(buttons);
  // Names are the outer loop, so their order decides, and the order of the buttons matters only
  // between equal names.
  for (const char* name : PROCEED_BUTTONS) {
    for (UiButton* button : buttons) {
      if (button->gameObject().name != name || !UiSystem::Reachable(*button)) continue;
      const RectTransform* rect = button->gameObject().GetComponent<RectTransform>();
      const Canvas* canvas = button->gameObject().GetComponentInParent<Canvas>();
      // A button without a usable area is passed over and the search goes on.
      if (!rect || !canvas || rect->rect().empty()) continue;
      pixels = canvas->CanvasToScreen(rect->rect().center());
      return true;
    }
  }
  return false;
}

}  // namespace velora
