// The level complete screen and the chest game at phone shapes from 9:16 to 9:21, through the
// game's own scene: what they show never lies under the counters, the keys row beside them or
// the race's HUD, the reward panel of the experience stage never under the place, and the
// chest game's prize name fits its panel for every skin the game ships.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/game_logic_links.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/economy/chest_game_screen.hpp"
#include "game/economy/currency_ui.hpp"
#include "game/economy/economy_preview.hpp"
#include "game/economy/keys_ui.hpp"
#include "game/economy/level_complete_screen.hpp"
#include "game/racing/player.hpp"
#include "game/racing/skins/char_skin.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "game/scene/bot_session.hpp"
#include "game/scene/game.hpp"
#include "game/screens/menu_screen.hpp"
#include "game/screens/screen_widgets.hpp"
#include "game/screens/watch_ad_button.hpp"
#include "game/services/orvanta.hpp"
#include "game/ui/game_ui.hpp"
#include "game/ui/hud_ui.hpp"
#include "support/game_fixture.hpp"

namespace velora::test {
namespace {

struct Shape {
  const char* name;
  int width;
  int height;
};

bool Overlap(const UiRect& a, const UiRect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// Where a text's glyphs are drawn (their ink), in canvas units; empty when it shows nothing.
bool InkOf(const UiText& text, UiRect& ink) {
  if (!text.gameObject().activeInHierarchy() || text.text.empty()) return false;
  const TextLayout::Result layout = text.Layout(text.gameObject().GetComponent<RectTransform>()->rect());
  if (layout.glyphs.empty()) return false;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const TextLayout::Glyph& g : layout.glyphs) {
    x0 = std::min(x0, g.quad.xMin());
    y0 = std::min(y0, g.quad.yMin());
    x1 = std::max(x1, g.quad.xMax());
    y1 = std::max(y1, g.quad.yMax());
  }
  ink = UiRect{x0, y0, x1 - x0, y1 - y0};
  return true;
}

class EconomyLayoutTest : public GameFixture {
 protected:
  void Boot(const Shape& shape) {
    GameLogic::SetLinks(nullptr);
    Orvanta::configure(PublisherSettings{}, VELORA_CONTENT_DIR);
    Orvanta::init(OrvantaConfig{});
    Random::Global().Seed(5);
    Input::State().SetScreenSize(shape.width, shape.height);
    platform_ = std::make_unique<HeadlessPlatform>(FRAME_TIME, shape.width, shape.height);
    session_ = std::make_unique<BotSession>(*engine_, *platform_);
    Game::RegisterScenes(*engine_);
    Game::Boot(*engine_);
    ASSERT_TRUE(session_->ReachMainMenu(30.0f));
  }
  void TearDown() override {
    session_.reset();
    platform_.reset();
    GameFixture::TearDown();
  }
  // The bot plays the screen while `until` is false.
  template <class Until>
  bool RunUntil(Until until, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / FRAME_TIME); ++i) {
      if (until()) return true;
      if (!session_->RunFrame()) return false;
    }
    return until();
  }

  std::unique_ptr<HeadlessPlatform> platform_;
  std::unique_ptr<BotSession> session_;
};

TEST_F(EconomyLayoutTest, ThePlaceAndItsCheerClearTheCountersTheKeysRowAndTheRewardPanelAtEveryPhoneShape) {
  if (!Font::Default()) GTEST_SKIP() << "the game's font is not installed";
  const Shape shapes[] = {{"9:16", 540, 960}, {"9:19.5", 1080, 2340}, {"9:21", 1080, 2520}};
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    TearDown();
    SetUp();
    Boot(shape);
    GameSaveData& save = Var::gameSaveData();
    save.keyCount = 2;  // the keys row shows lit slots, and no chest game follows
    // The widest place there is: two digits (the place moves right) and a suffix of two letters.
    // A race just finished, as the game leaves it when the finish line is crossed.
    if (save.levelPack.tutorialLevel < 1) save.levelPack.tutorialLevel = 1;
    ASSERT_NE(The::player, nullptr);
    ASSERT_NE(The::gameLogic, nullptr);
    The::player->racePosition = 12;
    The::gameLogic->finishThrowTime = false;
    GameLogic::links().ShowRaceDisplays();
    The::gameLogic->SetCurrentGameState(GameLogic::GameState::LevelComplete);
    LevelCompleteScreen* screen = MenuScreen::FindMenuScreen<LevelCompleteScreen>();
    ASSERT_NE(screen, nullptr);
    KeysUI* keys = KeysUI::Current();
    CurrencyUI* counters = CurrencyUI::Current();
    ASSERT_NE(keys, nullptr);
    ASSERT_NE(counters, nullptr);

    // The gems' stage: counters, keys and the gems panel are all up.
    ASSERT_TRUE(RunUntil([screen] { return screen->Pressable(screen->moreGemsButton); }, 20.0f));
    ASSERT_EQ(screen->placeNumberText->text, "12");
    ASSERT_TRUE(keys->gameObject().activeInHierarchy());
    ASSERT_TRUE(counters->gameObject().activeInHierarchy());
    EXPECT_FALSE(The::gameUI->hud->gameObject().activeInHierarchy()) << "the race's HUD gives way to the screen";
    const UiRect keysRect = RectOf(*keys).rect();
    const UiRect countersRect = RectOf(*counters).rect();
    const UiRect gemsRect = RectOf(*screen->receivedGemsHolderObject).rect();
    const UiRect promotionRect = RectOf(*screen->crossPromotionPanel).rect();
    for (const UiText* text : {screen->placeNumberText, screen->placeSuffixText, screen->congratsText, screen->hintText}) {
      SCOPED_TRACE(text->gameObject().name + " \"" + text->text + "\"");
      UiRect ink;
      ASSERT_TRUE(InkOf(*text, ink));
      EXPECT_FALSE(Overlap(ink, keysRect)) << "under the keys row";
      EXPECT_FALSE(Overlap(ink, countersRect)) << "under the counters";
      EXPECT_FALSE(Overlap(ink, gemsRect)) << "under the gems' panel";
      EXPECT_FALSE(Overlap(ink, promotionRect)) << "under the cross-promotion panel";
    }

    // The experience stage: the reward panel stands where the cheer was, under the place.
    screen->NoThanksButton();
    ASSERT_TRUE(RunUntil([screen] { return !screen->congratsText->gameObject().activeSelf(); }, 10.0f));
    const UiRect rewardRect = RectOf(*screen->rewardContent).rect();
    for (const UiText* text : {screen->placeNumberText, screen->placeSuffixText}) {
      SCOPED_TRACE(text->gameObject().name);
      UiRect ink;
      ASSERT_TRUE(InkOf(*text, ink));
      EXPECT_FALSE(Overlap(ink, rewardRect)) << "under the reward panel";
    }
    EXPECT_FALSE(screen->hintText->gameObject().activeSelf());
  }
}

// The canvas is narrowest at 9:21: the main prize's panel stays clear of the coin counter
// there too, and the longest name of a prize fits it.
TEST_F(EconomyLayoutTest, TheChestGamesPrizePanelClearsTheCounterAndHoldsEveryPrizesName) {
  if (!Font::Default()) GTEST_SKIP() << "the game's font is not installed";
  const Shape shapes[] = {{"9:16", 540, 960}, {"9:19.5", 1080, 2340}, {"9:21", 1080, 2520}};
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    TearDown();
    SetUp();
    Boot(shape);
    ASSERT_TRUE(EconomyPreview::Open("chestGame"));
    ChestGameScreen* screen = MenuScreen::FindMenuScreen<ChestGameScreen>();
    ASSERT_NE(screen, nullptr);
    CurrencyUI* counters = CurrencyUI::Current();
    ASSERT_NE(counters, nullptr);
    // The grid with the counter over it, as a try is played.
    ASSERT_TRUE(RunUntil([screen, counters] { return screen->canOpenChests && counters->gameObject().activeInHierarchy(); },
                         15.0f));
    UiText& name = *screen->bestRewardPreview;
    const UiRect panel = RectOf(name.transform().parent()->gameObject()).rect();
    EXPECT_FALSE(Overlap(panel, RectOf(*counters).rect())) << "the prize panel under the coin counter";
    std::vector<std::string> names{Orvanta::getLocalizedString("coinPouch")};
    for (const PawnSkin* skin : PawnSkin::AllSkins()) names.push_back(skin->itemName());
    for (const CharSkin* skin : CharSkin::AllCharSkins()) names.push_back(skin->itemName());
    const UiRect box = RectOf(name).rect();
    for (const std::string& each : names) {
      name.text = each;
      EXPECT_LE(name.Layout(box).extent.x, box.width) << each << " is wider than the prize panel";
    }
  }
}

}  // namespace
}  // namespace velora::test
