#pragma once
// The level complete screen of a build without the economy's: the result stands, and once the
// race is reported a "Next level" button goes on (the scene reloads for the next level). The
// economy's screen, registered as UiRootParts part LEVEL_COMPLETE_PART, replaces it.
#include "game/screens/menu_screen.hpp"

namespace velora {

class UiButton;

class LevelCompletePlaceholder : public ComponentOf<LevelCompletePlaceholder, MenuScreen> {
 public:
  static constexpr const char* LEVEL_COMPLETE_PART = "level complete screen";
  // Game seconds after the race is reported before the button shows.
  static constexpr float BUTTON_DELAY = 0.4f;

  UiButton* nextLevelButton = nullptr;

  void Open(bool useAnimation, bool setPreviousMenu) override;
  void NextLevelButton();
  // Registers the placeholder unless a level complete screen is registered already.
  static void Register();

 protected:
  void Update() override;

 private:
  double reportedAt_ = -1.0;
  bool continuing_ = false;
};

}  // namespace velora
