// The layout rules of every screen the UI root builds, at phone shapes from 9:16 to 9:21 and in
// a landscape desktop window: buttons a thumb can hit (144 reference units in the smaller side),
// none in the top and bottom safe margins, nothing off the screen, and no text cut off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/screens/menu_screen.hpp"
#include "game/screens/ui_theme.hpp"
#include "game/services/orvanta.hpp"
#include "game/ui/game_ui.hpp"
#include "game/ui/game_ui_builder.hpp"
#include "game/ui/hud_ui.hpp"
#include "game/ui/level_complete_placeholder.hpp"
#include "game/ui/main_menu.hpp"
#include "game/ui/in_game_screen.hpp"
#include "support/game_fixture.hpp"

namespace velora {
namespace {

struct Shape {
  const char* name;
  int width;
  int height;
};

class ScreensLayoutTest : public test::GameFixture {
 protected:
  // The UI root built for a screen of that shape, every screen open in turn.
  void Build(const Shape& shape) {
    Input::State().SetScreenSize(shape.width, shape.height);
    platform_ = std::make_unique<HeadlessPlatform>(FRAME_TIME, shape.width, shape.height);
    ui_ = std::make_unique<UiSystem>();
    ui_->Install(*engine_, *platform_);
    LevelCompletePlaceholder::Register();  // as the game's wiring does
    root_ = &GameUIBuilder::Build(engine_->scene());
    Run(2);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      platform_->BeginFrame();
      engine_->Frame(platform_->FrameDelta());
      platform_->EndFrame();
    }
  }

  // Checks everything drawn under `object` (active parts only).
  void CheckScreen(const GameObject& object, const Canvas& canvas) {
    const UiTheme& theme = UiTheme::Get();
    const Vec2 size = canvas.size();
    const float slack = 0.5f;
    for (UiButton* button : object.GetComponentsInChildren<UiButton>()) {
      const std::string name = button->gameObject().name;
      SCOPED_TRACE(name);
      const UiRect r = button->gameObject().GetComponent<RectTransform>()->rect();
      // The start area is the whole screen behind the buttons, not a button a thumb aims at.
      if (name == "StartArea") {
        EXPECT_NEAR(r.width, size.x, 1.0f);
        EXPECT_NEAR(r.height, size.y, 1.0f);
        continue;
      }
      EXPECT_GE(std::min(r.width, r.height), theme.button.minWidth - slack) << "too small for a thumb";
      EXPECT_GE(r.xMin(), -slack);
      EXPECT_LE(r.xMax(), size.x + slack);
      EXPECT_GE(r.yMin(), theme.safeArea.bottom - slack) << "in the banner's margin";
      EXPECT_LE(r.yMax(), size.y - theme.safeArea.top + slack) << "in the notch's margin";
    }
    for (UiText* text : object.GetComponentsInChildren<UiText>()) {
      if (text->text.empty() || !text->font) continue;
      SCOPED_TRACE(text->gameObject().name + " \"" + text->text + "\"");
      const UiRect r = text->gameObject().GetComponent<RectTransform>()->rect();
      const TextLayout::Result layout = text->Layout(r);
      EXPECT_LE(layout.extent.x, r.width + slack) << "wider than its box";
      EXPECT_LE(layout.extent.y, r.height + text->fontSize * 0.25f) << "taller than its box";
      EXPECT_GE(r.xMin(), -slack);
      EXPECT_LE(r.xMax(), size.x + slack);
      EXPECT_GE(r.yMin(), -slack);
      EXPECT_LE(r.yMax(), size.y + slack);
    }
  }

  std::unique_ptr<HeadlessPlatform> platform_;
  std::unique_ptr<UiSystem> ui_;
  GameUI* root_ = nullptr;
};

TEST_F(ScreensLayoutTest, EveryScreenHoldsFromNineBySixteenToNineByTwentyOneAndInALandscapeWindow) {
  if (!Font::Default()) GTEST_SKIP() << "the game's font is not installed";
  InitServices();
  const Shape shapes[] = {{"9:16", 1080, 1920}, {"9:19.5", 1080, 2340}, {"9:21", 1080, 2520},
                          {"small 9:16", 540, 960}, {"landscape desktop", 1920, 1080}};
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    TearDown();
    SetUp();
    InitServices();
    Build(shape);
    const Canvas& canvas = *root_->canvas;
    // The main menu with every button its later screens would show.
    MenuScreen::Open(root_->mainMenu, false);
    for (UiButton* button : {root_->mainMenu->settingsButton, root_->mainMenu->shopButton, root_->mainMenu->duelButton})
      button->gameObject().SetActive(true);
    root_->mainMenu->advancedContent->SetActive(true);
    Run(2);
    {
      SCOPED_TRACE("main menu");
      CheckScreen(root_->mainMenu->gameObject(), canvas);
    }
    // The race: the HUD's parts up.
    MenuScreen::Open(root_->ingameScreen, false);
    root_->ShowProgressBar();
    root_->ShowPlaceText();
    root_->hud->placeText->text = "<size=60>12</size>th";
    Run(2);
    {
      SCOPED_TRACE("HUD");
      CheckScreen(root_->hud->gameObject(), canvas);
    }
    for (const char* name : {GameUI::GAME_OVER_SCREEN, GameUI::LEVEL_COMPLETE_SCREEN}) {
      SCOPED_TRACE(name);
      MenuScreen* screen = MenuScreen::GetByName(name);
      ASSERT_NE(screen, nullptr);
      MenuScreen::Open(screen, false);
      for (UiButton* button : screen->gameObject().GetComponentsInChildren<UiButton>(true))
        button->gameObject().SetActive(true);
      Run(2);
      CheckScreen(screen->gameObject(), canvas);
    }
  }
}

}  // namespace
}  // namespace velora
