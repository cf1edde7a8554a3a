// The level complete screen's cross-promotion panel, in the game's own scene and wiring, with
// the facade's stand-in that offers the deployment settings' page: shown with the screen when
// there is a page to offer, a tap opens it in the browser (logged headless), and an empty
// address leaves the panel out.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.hpp"
#include "engine/platform/device.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/economy/economy_preview.hpp"
#include "game/economy/level_complete_screen.hpp"
#include "game/screens/menu_screen.hpp"
#include "game/services/orvanta.hpp"
#include "support/game_fixture.hpp"

namespace velora::test {
namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

class CrossPromotionTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    GameLogic::SetLinks(nullptr);  // the game's own wiring
    Device::ResetRecord();
    Input::State().SetScreenSize(WIDTH, HEIGHT);
    engine_->AddFrameHook([this] { ui_.Update(engine_->scene(), Vec2(WIDTH, HEIGHT), Input::State()); });
  }
  // The level complete screen after a won race, with these deployment settings.
  LevelCompleteScreen* OpenLevelComplete(const PublisherSettings& settings) {
    Orvanta::configure(settings, VELORA_CONTENT_DIR);
    Orvanta::init(OrvantaConfig{});
    if (!BootToMainMenu()) return nullptr;
    if (!EconomyPreview::Open("levelComplete")) return nullptr;
    LevelCompleteScreen* screen = MenuScreen::FindMenuScreen<LevelCompleteScreen>();
    RunFrames(30);  // opened and at rest
    return screen && screen->open ? screen : nullptr;
  }
  void Frame(bool down) {
    InputState& input = Input::State();
    input.BeginFrame();
    if (down) {
      input.PointerMove(at_.x, at_.y);
      input.PointerDown();
    } else {
      input.PointerUp();
    }
    input.EndEvents(FRAME_TIME);
    engine_->Frame(FRAME_TIME);
  }
  void TapCentreOf(const RectTransform& rect) {
    at_ = rect.gameObject().GetComponentInParent<Canvas>()->CanvasToScreen(rect.rect().center());
    Frame(true);
    Frame(false);
  }

  UiSystem ui_;
  Vec2 at_{0.0f};
};

}  // namespace

TEST_F(CrossPromotionTest, ThePanelOffersTheSettingsPageAndATapOpensIt) {
  PublisherSettings settings;
  settings.crossPromotionAddress = "https://games.example.org/next-one";
  settings.crossPromotionTitle = "Next One";
  LevelCompleteScreen* screen = OpenLevelComplete(settings);
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->crossPromotionPanel, nullptr);
  EXPECT_TRUE(screen->crossPromotionPanel->activeInHierarchy()) << "shown with the screen";
  EXPECT_EQ(screen->crossPromotionTitle->text, "Next One");
  const RectTransform& panel = *screen->crossPromotionPanel->GetComponent<RectTransform>();
  EXPECT_GE(panel.rect().height, 144.0f) << "a thumb can hit it";
  EXPECT_LE(panel.rect().yMax(), 1920.0f - 120.0f) << "below the top margin";

  TapCentreOf(panel);
  EXPECT_EQ(Orvanta::crossPromotionOpens(), 1);
  EXPECT_EQ(Device::record().urlsOpened, 1);
  EXPECT_EQ(Device::record().lastUrl, "https://games.example.org/next-one");
  EXPECT_TRUE(screen->open) << "the screen goes on after the page was opened";
}

TEST_F(CrossPromotionTest, WithNothingToPromoteThePanelIsLeftOut) {
  PublisherSettings settings;
  settings.crossPromotionAddress = "";
  LevelCompleteScreen* screen = OpenLevelComplete(settings);
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->crossPromotionPanel, nullptr);
  EXPECT_FALSE(screen->crossPromotionPanel->activeInHierarchy());
  EXPECT_FALSE(Orvanta::crossPromotion().has_value());
  EXPECT_FALSE(Orvanta::openCrossPromotion()) << "nothing to open";
  EXPECT_EQ(Device::record().urlsOpened, 0);
}

}  // namespace velora::test
