/*
 * Drives the stage progression HUD through Show, Setup and Hide and reads back its markers, title
 * and visibility. The title is written from Var::gameSaveData() at the first Show, so tests set
 * the save data before it. The HUD's start runs only when a test steps the engine by a frame.
 */
#include <gtest/gtest.h>

#include "engine/scene/engine.hpp"
#include "game/core/game_save_data.hpp"
#include "game/core/var.hpp"
#include "game/services/orvanta.hpp"
#include "game/services/publisher_settings.hpp"
#include "game/world/environment_progression_hud_ui.hpp"
#include "support/var_fixture.hpp"

using namespace velora;

namespace {

struct ProgressionHudTest : test::VarFixture {
  void SetUp() override {
    test::VarFixture::SetUp();
    Orvanta::resetForTests();
    Orvanta::configure(PublisherSettings{}, VELORA_CONTENT_DIR);
    Orvanta::init(OrvantaConfig{});
  }
  void TearDown() override {
    // Undoes SetUp in reverse order, so service state does not carry over into the next test.
    Orvanta::resetForTests();
    test::VarFixture::TearDown();
  }
  // Each call adds another HUD to the scene, so a test calls it once and keeps the reference.
  EnvironmentProgressionHudUI& Hud() {
    return engine.scene().CreateGameObject("EnvironmentProgression").AddComponent<EnvironmentProgressionHudUI>();
  }
  Engine engine;
};

TEST_F(ProgressionHudTest, ThreeStagesMakeFourMarkersWithTheReachedOnesComplete) {
  EnvironmentProgressionHudUI& hud = Hud();
  hud.Show(3, 1);
  EXPECT_TRUE(hud.visible());
  ASSERT_EQ(hud.envProgressionLevels.size(), 4u);
  // The markers are 95 apart and centred on zero: (i - 1.5) * 95 gives -142.5 for the first.
  const float xs[] = {-142.5f, -47.5f, 47.5f, 142.5f};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const EnvironmentProgressionLevel& m = hud.envProgressionLevels[i];
    EXPECT_FLOAT_EQ(m.anchoredX, xs[i]);
    EXPECT_EQ(m.finalLevel, i == 3);
    EXPECT_EQ(m.color, i <= 1 ? m.completeColor : m.incompleteColor);
  }
}

TEST_F(ProgressionHudTest, ZeroStagesStillShowTheFinalMarkerCentred) {
  EnvironmentProgressionHudUI& hud = Hud();
  // Three stages make four markers, so plain addition would make none from -1. The final marker
  // must still appear.
  hud.Setup(-1, 0);
  ASSERT_EQ(hud.envProgressionLevels.size(), 1u);
  EXPECT_TRUE(hud.envProgressionLevels[0].finalLevel);
  EXPECT_FLOAT_EQ(hud.envProgressionLevels[0].anchoredX, 0.0f);
}

TEST_F(ProgressionHudTest, FirstShowWritesTheTitleAndLaterShowsKeepIt) {
  Var::gameSaveData().levelPack.overallLevel = 6;
  EnvironmentProgressionHudUI& hud = Hud();
  hud.Show(3, 0);
  const std::string title = hud.levelText;
  // The stored level counts from zero, so 6 is shown as 7.
  EXPECT_EQ(title, "Level 7");
  hud.Hide();
  EXPECT_FALSE(hud.visible());
  Var::gameSaveData().levelPack.overallLevel = 9;
  hud.Show(5, 2);  // the stored values change, the markers and the title stay
  EXPECT_TRUE(hud.visible());
  EXPECT_EQ(hud.levelText, title);
  // Five stages would make six markers if they were built again; four shows that the first set was
  // kept.
  EXPECT_EQ(hud.envProgressionLevels.size(), 4u);
  EXPECT_EQ(hud.levelCount, 5);
  hud.Hide();
  // Without arguments, Show reuses the values last stored.
  hud.Show();
  EXPECT_EQ(hud.currentLevel, 2);
}

TEST_F(ProgressionHudTest, BonusLevelShowsTheBonusTitle) {
  Var::gameSaveData().transitionLevelActive = true;
  EnvironmentProgressionHudUI& hud = Hud();
  hud.Show(3, 3);
  EXPECT_EQ(hud.levelText, "Bonus level");
  // The current stage equals the stage count here, so even the final marker, at index 3, is
  // complete.
  EXPECT_EQ(hud.envProgressionLevels.back().color, hud.envProgressionLevels.back().completeColor);
}

TEST_F(ProgressionHudTest, TemplatesHideAtStart) {
  EnvironmentProgressionHudUI& hud = Hud();
  EXPECT_TRUE(hud.templatesHolderVisible);
  engine.Frame(0.01f);
  EXPECT_FALSE(hud.templatesHolderVisible);
}

}  // namespace
