/*
 * Supplies a finish screen with a single button, registered as a builder for the UI root. Open
 * hides the button and rearms the state, Update reveals the button after a delay, and a press
 * restarts the scene. Since Open resets both the timer and the press flag, the same screen can
 * serve again.
 */
#include "game/ui/level_complete_placeholder.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/screens/game_ui_links.hpp"
#include "game/screens/localized_label.hpp"
#include "game/screens/screen_widgets.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/screens/ui_root_parts.hpp"
#include "game/screens/ui_theme.hpp"
#include "game/services/orvanta.hpp"

namespace velora {

void LevelCompletePlaceholder::Open(bool useAnimation, bool setPreviousMenu) {
  MenuScreen::Open(useAnimation, setPreviousMenu);
  // A negative time means the countdown has not begun.
  reportedAt_ = -1.0;
  continuing_ = false;
  if (nextLevelButton) nextLevelButton->gameObject().SetActive(false);
  GameUILinks::Current().HidePlaceText();
}

void LevelCompletePlaceholder::Update() {
  if (!nextLevelButton || nextLevelButton->gameObject().activeSelf() || !The::gameLogic) return;
  // The button waits for the finish throw window and the report: going on earlier would skip
  // the won race's progression.
  if (The::gameLogic->finishThrowTime) return;
  // The first frame outside the throw window fixes the start of the countdown. If
  // FINISH_REPORT_DELAY were 1 second and the window ended at 10.0, the button would show on the
  // first frame at or after 11.4.
  if (reportedAt_ < 0.0) reportedAt_ = Time::time();
  if (Time::time() - reportedAt_ >= GameLogic::FINISH_REPORT_DELAY + BUTTON_DELAY)
    nextLevelButton->gameObject().SetActive(true);
}

void LevelCompletePlaceholder::NextLevelButton() {
  // A second press stops here, before the click feedback and another restart.
  if (continuing_ || !The::gameLogic) return;
  continuing_ = true;
  GameUILinks::Current().ClickFeedback();
  The::gameLogic->RestartScene(0.0f);
}

void LevelCompletePlaceholder::Register() {
  const std::vector<std::string> names = UiRootParts::Names();
  // An earlier registration under this name wins, and calling Register twice adds nothing the
  // second time.
  if (std::find(names.begin(), names.end(), LEVEL_COMPLETE_PART) != names.end()) return;
  UiRootParts::Add(LEVEL_COMPLETE_PART, 100, [](RectTransform& root) {
    const UiTheme& theme = UiTheme::Get();
    // The click handler below keeps a reference to this screen, so the screen must live as long as
    // its button.
    auto& screen = ScreenWidgets::CreateScreen<LevelCompletePlaceholder>(root, "LevelCompleteScreen");
    RectTransform& rect = *screen.gameObject().GetComponent<RectTransform>();
    // The race view stays visible: only the button, bottom centre above the banner.
    UiButton& next = ScreenWidgets::Button(rect, "NextLevelButton", ScreenWidgets::Style::Primary,
                                           "", [&screen] { screen.NextLevelButton(); });
    LocalizedLabel::Attach(*ScreenWidgets::Face(next).gameObject().GetComponentInChildren<UiText>(), "nextLevel");
    // The safe area's bottom inset is added to the fixed offset: an inset of 40 lifts the button
    // to 160.
    next.gameObject().GetComponent<RectTransform>()->Pin(Vec2(0.5f, 0.0f), Vec2(640.0f, 180.0f),
                                                        Vec2(0.0f, theme.safeArea.bottom + 120.0f));
    screen.nextLevelButton = &next;
  });
}

}  // namespace velora
