#pragma once
// The social screen the main menu's trophy button opens: a button for each of the studio's
// and the publisher's pages, each paying gems on its first visit.
#include <vector>

#include "game/screens/menu_screen.hpp"

namespace velora {

class SocialButton;

class DuelsScreen : public ComponentOf<DuelsScreen, MenuScreen> {
 public:
  std::vector<SocialButton*> socialButtons;

  void Open(bool useAnimation, bool setPreviousMenu) override;
  void BackButton();
};

}  // namespace velora
