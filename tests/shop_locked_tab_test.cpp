// A shop tab that is not open yet, as the content can mark one: the game runs from a copy of
// the shipped content whose emote tab is locked. Its button wears the "soon" badge, and a tap
// clicks and pops the badge but leaves the shop on the tab it was showing. (The shipped
// content, where every tab is open, is tested in shop_game_test.cpp.) A program of its own,
// because the shop's content is read once per process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include <unistd.h>

#include "engine/storage/content_folder.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/the.hpp"
#include "game/screens/menu_screen.hpp"
#include "game/screens/screen_widgets.hpp"
#include "game/shop/shop_content.hpp"
#include "game/shop/shop_item.hpp"
#include "game/shop/shop_screen.hpp"
#include "game/shop/shop_tab.hpp"
#include "game/shop/shop_tab_button.hpp"
#include "game/track/resource_manager.hpp"
#include "game/ui/game_ui.hpp"
#include "game/util/audio_group.hpp"
#include "game/util/game_sound.hpp"
#include "game/util/object_pooling.hpp"
#include "support/screen_game_fixture.hpp"

namespace velora {
namespace {

namespace fs = std::filesystem;
using Category = ShopContent::CategoryType;

const char* SAVE = R"({"saveVersion": "0.4",
  "levelPack": {"overallLevel": 12, "tutorialLevel": 3, "allTutorialsFinished": true, "basicLevel": 9},
  "currency": [{"currencyType": 0, "amount": 650}, {"currencyType": 1, "amount": 45}],
  "showedRateUs": true, "freshInstall": false})";

bool ClickSounding() {
  if (!The::resources || !The::resources->sounds.click || !ObjectPooling::instance) return false;
  const AudioGroup& click = *The::resources->sounds.click;
  for (GameSound* sound : ObjectPooling::instance->audioParent->gameObject().GetComponentsInChildren<GameSound>(true))
    for (const AudioClip* clip : click.clipList)
      if (clip && sound->source.clip() == clip && sound->source.IsSounding()) return true;
  return false;
}

class ShopLockedTabTest : public test::ScreenGameFixture {
 protected:
  void SetUp() override {
    ScreenGameFixture::SetUp();
    shipped_ = ContentFolder::Get();
    copy_ = (fs::path(::testing::TempDir()) / ("velora_locked_tab_content_" + std::to_string(::getpid()))).string();
    fs::remove_all(copy_);
    fs::copy(VELORA_CONTENT_DIR, copy_, fs::copy_options::recursive);
    const std::string file = copy_ + "/" + ShopContent::FILE;
    nlohmann::json shop = nlohmann::json::parse(std::ifstream(file));
    int locked = 0;
    for (nlohmann::json& tab : shop["tabs"])
      if (tab["category"] == "Emote") tab["locked"] = true, ++locked;
    ASSERT_EQ(locked, 1) << "the shipped shop has one emote tab";
    std::ofstream(file, std::ios::trunc) << shop.dump(2);
    ContentFolder::Set(copy_);
  }
  void TearDown() override {
    ContentFolder::Set(shipped_);
    ScreenGameFixture::TearDown();
    std::error_code ec;
    fs::remove_all(copy_, ec);
  }
  ShopTabButton* TabButton(ShopScreen& shop, Category category) {
    for (ShopTabButton* b : shop.shopTabButtons)
      if (b->category == category) return b;
    return nullptr;
  }

  std::string shipped_;
  std::string copy_;
};

TEST_F(ShopLockedTabTest, ALockedTabClicksAndPopsItsComingSoonBadgeAndStaysClosed) {
  WriteSave(SAVE);
  InitServices();
  ASSERT_TRUE(BootGame());
  ASSERT_TRUE(TapButton("ShopButton")) << "the main menu's bag button";
  Frame();
  ShopScreen* shop = MenuScreen::FindMenuScreen<ShopScreen>();
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(shop->isOpen());
  ASSERT_EQ(shop->currentTab->categoryType, Category::CharSkin);
  const ShopTab* riders = shop->currentTab;

  ShopTabButton* emotes = TabButton(*shop, Category::Emote);
  ASSERT_NE(emotes, nullptr);
  EXPECT_TRUE(emotes->locked) << "read from the content";
  EXPECT_TRUE(emotes->comingSoonAnimator->gameObject().activeInHierarchy()) << "a locked tab wears its badge";
  for (Category open : {Category::Vehicle, Category::CharSkin})
    EXPECT_FALSE(TabButton(*shop, open)->comingSoonAnimator->gameObject().activeSelf()) << ShopContent::CategoryName(open);

  ASSERT_TRUE(FramesUntil([] { return !ClickSounding(); }, 120)) << "the bag button's click is over";
  const UiAnimator& badge = *emotes->comingSoonAnimator;
  EXPECT_TRUE(badge.animator().IsInState("Shown"));
  ASSERT_TRUE(TapButton(emotes->button));
  EXPECT_TRUE(ClickSounding()) << "a locked tab still answers the thumb";
  Frame();
  EXPECT_TRUE(badge.animator().IsInState("Pop"));
  EXPECT_EQ(shop->currentTab, riders) << "the shop stays on the tab it showed";
  EXPECT_TRUE(TabButton(*shop, Category::CharSkin)->activeContent->activeSelf());
  EXPECT_FALSE(emotes->activeContent->activeSelf());
  // The pop swells the badge and settles back.
  bool swelled = false;
  FramesUntil([&] {
    swelled = swelled || RectOf(badge.gameObject()).scale > 1.1f;
    return badge.animator().IsInState("Shown");
  }, 60);
  EXPECT_TRUE(swelled);
  EXPECT_TRUE(badge.animator().IsInState("Shown"));

  // The open tabs still switch as before.
  ASSERT_TRUE(TapButton(TabButton(*shop, Category::Vehicle)->button));
  EXPECT_EQ(shop->currentTab->categoryType, Category::Vehicle);
}

}  // namespace
}  // namespace velora
