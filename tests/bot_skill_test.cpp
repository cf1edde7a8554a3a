// The bot's skill: a perfect bot plays as it always did; a person's limits (late reactions,
// a drifting aim, late or missed jumps, missed swerves) cost it, and come from the run's seed,
// so the same seed plays the same races.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "game/racing/bot/bot_skill.hpp"
#include "game/racing/bot/bot_tuning.hpp"
#include "game/scene/bot_session.hpp"
#include "game/scene/game.hpp"
#include "support/game_fixture.hpp"

namespace velora::test {
namespace {

TEST(BotSkillTest, NamesAndLimitsOfEachSkill) {
  struct Case {
    const char* name;
    BotSkill::Level level;
  };
  const Case cases[] = {{"casual", BotSkill::Level::Casual}, {"good", BotSkill::Level::Good}, {"perfect", BotSkill::Level::Perfect}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(BotSkill::FromName(c.name).has_value());
    EXPECT_EQ(*BotSkill::FromName(c.name), c.level);
    EXPECT_STREQ(BotSkill::Name(c.level), c.name);
    EXPECT_NE(BotSkill::Names().find(c.name), std::string::npos);
  }
  EXPECT_FALSE(BotSkill::FromName("expert").has_value());
  EXPECT_FALSE(BotSkill::FromName("Casual").has_value());
  // The perfect bot has no limits; with the shipped tuning a casual one more of each than a good one.
  const BotTuning tuning = BotTuning::Shipped();
  const BotSkill perfect = tuning.Skill(BotSkill::Level::Perfect);
  const BotSkill good = tuning.Skill(BotSkill::Level::Good);
  const BotSkill casual = tuning.Skill(BotSkill::Level::Casual);
  EXPECT_TRUE(perfect.perfect());
  EXPECT_EQ(perfect.reactionSeconds + perfect.aimError + perfect.lateJumpSeconds + perfect.missedJumpChance +
                perfect.missedSwerveChance,
            0.0f);
  EXPECT_GT(good.reactionSeconds, 0.0f);
  EXPECT_GT(casual.reactionSeconds, good.reactionSeconds);
  EXPECT_GT(casual.aimError, good.aimError);
  EXPECT_GT(casual.lateJumpSeconds, good.lateJumpSeconds);
  EXPECT_GT(casual.missedJumpChance, good.missedJumpChance);
  EXPECT_GT(casual.missedSwerveChance, good.missedSwerveChance);
}

class BotSkillRunTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    GameLogic::SetLinks(nullptr);
    InitServices();
  }

  // The result lines of the first `races` races from a fresh save with `skill` and `seed`.
  std::vector<std::string> Play(BotSkill::Level skill, uint32_t seed, int races) {
    Random::Global().Seed(seed);
    HeadlessPlatform platform(FRAME_TIME);
    BotSession session(*engine_, platform);
    session.bot().SetSkill(skill, seed);
    Game::RegisterScenes(*engine_);
    Game::Boot(*engine_);
    std::vector<std::string> lines;
    if (!session.ReachMainMenu(30.0f)) return lines;
    for (int i = 0; i < races; ++i) {
      lines.push_back(BotSession::ResultLine(session.PlayLevel()));
      if (!session.ReachMainMenu(BotSession::MENU_LIMIT_SECONDS)) break;
    }
    return lines;
  }
  static int Count(const std::vector<std::string>& lines, const std::string& what) {
    int n = 0;
    for (const std::string& line : lines) n += line.find(what) != std::string::npos ? 1 : 0;
    return n;
  }
};

// Through the generated levels of the second environment (from overall level 5), where the
// tracks have gaps to jump and ramps to line up for.
constexpr int RACES = 12;

TEST_F(BotSkillRunTest, ACasualBotDiesWhereThePerfectOneDoesNot) {
  const std::vector<std::string> perfect = Play(BotSkill::Level::Perfect, 7, RACES);
  ASSERT_EQ(static_cast<int>(perfect.size()), RACES);
  TearDown();
  SetUp();
  const std::vector<std::string> casual = Play(BotSkill::Level::Casual, 7, RACES);
  ASSERT_EQ(static_cast<int>(casual.size()), RACES);
  EXPECT_EQ(Count(perfect, " deaths=0 "), RACES) << "the perfect bot died";
  EXPECT_LT(Count(casual, " deaths=0 "), RACES) << "the casual bot never died: its limits did not reach the game";
  EXPECT_EQ(Count(casual, "result=stuck"), 0);
}

TEST_F(BotSkillRunTest, TheSameSeedPlaysTheSameRacesAnotherSeedOthers) {
  const std::vector<std::string> first = Play(BotSkill::Level::Casual, 7, RACES);
  TearDown();
  SetUp();
  const std::vector<std::string> again = Play(BotSkill::Level::Casual, 7, RACES);
  EXPECT_EQ(first, again);
  TearDown();
  SetUp();
  const std::vector<std::string> other = Play(BotSkill::Level::Casual, 8, RACES);
  EXPECT_NE(first, other);
}

// Every skill lines up for the power-up boxes of the generated levels through the player's
// input, as a person aiming at them would: each takes boxes on the way.
TEST_F(BotSkillRunTest, EverySkillTakesPowerUpBoxesOnTheWay) {
  struct Case {
    const char* name;
    BotSkill::Level skill;
  };
  const Case cases[] = {{"casual", BotSkill::Level::Casual}, {"good", BotSkill::Level::Good}, {"perfect", BotSkill::Level::Perfect}};
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    const std::vector<std::string> lines = Play(c.skill, 7, RACES);
    ASSERT_EQ(static_cast<int>(lines.size()), RACES);
    int boxes = 0, levelsWithBoxes = 0;
    for (const std::string& line : lines) {
      const size_t at = line.find(" powerups=");
      ASSERT_NE(at, std::string::npos) << line;
      const int taken = std::stoi(line.substr(at + 10));
      boxes += taken;
      levelsWithBoxes += taken > 0 ? 1 : 0;
    }
    EXPECT_GE(levelsWithBoxes, 3) << boxes << " boxes in " << RACES << " races";
  }
}

}  // namespace
}  // namespace velora::test
