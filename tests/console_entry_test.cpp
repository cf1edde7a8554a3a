// The console's on-screen command line, in the game booted through its own wiring and driven
// like a phone: it is reached only through the debug panel, a line typed into its field runs
// on Return or Run, the view shows the saved history, each line and its answer, Previous
// steps back through the history, and the panel outlives the scene load a command causes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_input_field.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/currency.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/var.hpp"
#include "game/services/orvanta.hpp"
#include "game/ui/console.hpp"
#include "game/ui/console_entry.hpp"
#include "game/ui/debug_menu.hpp"
#include "support/screen_game_fixture.hpp"

namespace velora {
namespace {

// A player past the tutorials who has seen the rating prompt: the main menu stands alone.
const char* SEEN_EVERYTHING = R"({"saveVersion": "0.4",
  "levelPack": {"overallLevel": 3, "tutorialLevel": 3, "allTutorialsFinished": true, "basicLevel": 0},
  "showedRateUs": true, "freshInstall": false})";

class ConsoleEntryTest : public test::ScreenGameFixture {
 protected:
  bool Boot() {
    WriteSave(SEEN_EVERYTHING);
    InitServices();
    return BootGame();
  }
  // The centre of `object` on the screen, as a thumb would tap it.
  Vec2 CentreOf(const GameObject& object) const {
    const RectTransform* rect = object.GetComponent<RectTransform>();
    return object.GetComponentInParent<Canvas>()->CanvasToScreen(rect->rect().center());
  }
  UiButton* ButtonNamed(const GameObject& root, const std::string& name) const {
    for (UiButton* button : root.GetComponentsInChildren<UiButton>(true))
      if (button->gameObject().name == name) return button;
    return nullptr;
  }
  // Taps the field and types `text` as a keyboard sends it.
  void Type(ConsoleEntry& entry, const std::string& text) {
    Tap(CentreOf(entry.input->gameObject()));
    ASSERT_TRUE(entry.input->focused()) << "the tap focuses the field";
    Frame([&](InputState& in) { in.TextInput(text); });
  }
  static bool ViewHas(const ConsoleEntry& entry, const std::string& line) {
    for (const std::string& shown : entry.lines())
      if (shown == line) return true;
    return false;
  }
  static double Coins() { return Var::gameSaveData().GetCurrency(Currency::CurrencyType::Coins); }
};

TEST_F(ConsoleEntryTest, ALineTypedIntoTheFieldRunsAndIsShownWithItsAnswerAndTheHistory) {
  ASSERT_TRUE(Boot());
  Orvanta::gameConfig().enableDebugMenu = 1;  // as the remote configuration can
  ConsoleEntry* entry = ConsoleEntry::Find();
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(Console::instance, nullptr);
  Console::instance->Execute("keys");  // a line from an earlier session, in the saved history
  EXPECT_FALSE(entry->isOpen()) << "closed until the developer opens it";

  // Only through the debug panel, which the configuration allows here.
  DebugMenu* menu = DebugMenu::Find();
  ASSERT_NE(menu, nullptr);
  menu->Toggle();
  Frames(2);
  UiButton* open = ButtonNamed(menu->gameObject(), "ConsoleButton");
  ASSERT_NE(open, nullptr);
  ASSERT_TRUE(TapButton(open)) << "the panel's console button is on screen and reachable";
  Frames(1);
  ASSERT_TRUE(entry->isOpen());
  EXPECT_TRUE(ViewHas(*entry, "> keys")) << "the view starts with the saved history";
  EXPECT_NE(entry->view->text.find("> keys"), std::string::npos);

  const double coins = Coins();
  Type(*entry, "coins 500\n");
  EXPECT_DOUBLE_EQ(Coins(), coins + 500.0) << "Return runs the line";
  EXPECT_TRUE(ViewHas(*entry, "> coins 500"));
  EXPECT_GT(entry->lines().size(), 2u) << "and its answer follows it";
  EXPECT_TRUE(entry->input->text.empty()) << "the field is ready for the next line";
  EXPECT_EQ(Console::instance->history().back(), "coins 500");

  // Previous steps back: the newest line first, then the one before it.
  UiButton* previous = ButtonNamed(entry->gameObject(), "ConsolePreviousButton");
  UiButton* run = ButtonNamed(entry->gameObject(), "ConsoleRunButton");
  ASSERT_NE(previous, nullptr);
  ASSERT_NE(run, nullptr);
  ASSERT_TRUE(TapButton(previous));
  EXPECT_EQ(entry->input->text, "coins 500");
  ASSERT_TRUE(TapButton(previous));
  EXPECT_EQ(entry->input->text, "keys");
  // Run takes what the field holds, edited or not.
  entry->input->text = "coins 5";
  ASSERT_TRUE(TapButton(run));
  EXPECT_DOUBLE_EQ(Coins(), coins + 505.0);

  // An empty line and an unknown command change nothing but the view.
  const size_t kept = Console::instance->history().size();
  ASSERT_TRUE(TapButton(run));
  EXPECT_EQ(Console::instance->history().size(), kept) << "an empty line is not run";
  Type(*entry, "fly away\n");
  EXPECT_TRUE(ViewHas(*entry, "> fly away"));
  EXPECT_DOUBLE_EQ(Coins(), coins + 505.0);

  // A command that reloads the scene: the panel is on the console's own canvas and stays.
  const int loads = engine_->scenes().loadCount();
  Type(*entry, "restart\n");
  ASSERT_TRUE(FramesUntil([&] { return engine_->scenes().loadCount() > loads && State() == GameLogic::GameState::MainMenu; },
                          1200));
  EXPECT_EQ(ConsoleEntry::Find(), entry);
  EXPECT_TRUE(entry->isOpen());
  EXPECT_TRUE(ViewHas(*entry, "> restart"));

  UiButton* close = ButtonNamed(entry->gameObject(), "CloseButton");
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(TapButton(close));
  EXPECT_FALSE(entry->isOpen());
}

TEST_F(ConsoleEntryTest, APlayerWithoutTheDebugPanelNeverReachesIt) {
  ASSERT_TRUE(Boot());
  Orvanta::gameConfig().enableDebugMenu = 0;
  ConsoleEntry* entry = ConsoleEntry::Find();
  ASSERT_NE(entry, nullptr);
  DebugMenu* menu = DebugMenu::Find();
  ASSERT_NE(menu, nullptr);
  if (!DebugMenu::PanelAllowed()) {
    menu->Toggle();  // what the options screen's gear would do
    Frames(2);
    EXPECT_FALSE(TapButton(ButtonNamed(menu->gameObject(), "ConsoleButton"))) << "the panel stays shut";
  }
  EXPECT_FALSE(entry->isOpen());
  // Nothing of it takes a tap while it is closed.
  EXPECT_FALSE(TapButton(ButtonNamed(entry->gameObject(), "ConsoleRunButton")));
}

}  // namespace
}  // namespace velora
