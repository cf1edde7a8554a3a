/*
 * Opens the social screen, initializing its buttons each time, and leads back to the main menu.
 */
#include "game/ui/duels_screen.hpp"

#include "game/screens/game_ui_links.hpp"
#include "game/ui/main_menu.hpp"
#include "game/ui/social_button.hpp"

namespace velora {

void DuelsScreen::Open(bool useAnimation, bool setPreviousMenu) {
  MenuScreen::Open(useAnimation, setPreviousMenu);
  // Entries are used unchecked, so the list must hold no null.
  for (SocialButton* button : socialButtons) button->Initialize();
}

void DuelsScreen::BackButton() {
  GameUILinks::Current().ClickFeedback();
  MenuScreen::Open(MenuScreen::FindMenuScreen<MainMenu>(), true);
}

}  // namespace velora
