// The bot's numbers come from content/bot/bot.json: the bot the game's session drives reads
// the shipped file, and a file with a missing, misspelt or out-of-range value is refused with
// an error naming the file and the field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input_state.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/storage/content_node.hpp"
#include "engine/storage/storage.hpp"
#include "game/racing/bot/bot.hpp"
#include "game/racing/bot/bot_tuning.hpp"
#include "game/racing/open_floor.hpp"
#include "game/scene/bot_session.hpp"
#include "support/game_fixture.hpp"

namespace velora::test {
namespace {

nlohmann::json ShippedJson() {
  const std::optional<std::string> text = Storage::ReadText(ContentNode::ContentPath(BotTuning::FILE));
  EXPECT_TRUE(text.has_value());
  return nlohmann::json::parse(text.value_or("{}"));
}

class BotTuningSessionTest : public GameFixture {};

TEST_F(BotTuningSessionTest, TheSessionsBotPlaysWithTheShippedTuning) {
  const BotTuning shipped = BotTuning::Shipped();
  HeadlessPlatform platform(FRAME_TIME);
  BotSession session(*engine_, platform);
  Bot& bot = session.bot();
  EXPECT_EQ(bot.tuning().lines.candidates, shipped.lines.candidates);
  EXPECT_EQ(bot.tuning().floor.checks, shipped.floor.checks);
  EXPECT_EQ(bot.tuning().menuTapPeriod, shipped.menuTapPeriod);
  // Every line the bot may take lies on the pipe's floor lanes.
  for (const float c : shipped.lines.candidates) EXPECT_LE(std::fabs(c), OpenFloor::OUTER_END) << c;
  // Its finger rests where the file says.
  InputState input;
  input.SetScreenSize(540, 960);
  EXPECT_FLOAT_EQ(bot.hand().RestPoint(input).y, shipped.hand.restHeight * 960.0f);
  // Each skill takes its limits from the file; perfect has none.
  for (const BotSkill::Level level : {BotSkill::Level::Casual, BotSkill::Level::Good, BotSkill::Level::Perfect}) {
    SCOPED_TRACE(BotSkill::Name(level));
    bot.SetSkill(level, 1);
    const BotSkill expected = shipped.Skill(level);
    EXPECT_EQ(bot.skill().level, level);
    EXPECT_EQ(bot.skill().reactionSeconds, expected.reactionSeconds);
    EXPECT_EQ(bot.skill().aimError, expected.aimError);
    EXPECT_EQ(bot.skill().missedJumpChance, expected.missedJumpChance);
  }
  EXPECT_GT(shipped.casual.reactionSeconds, 0.0f);
}

TEST(BotTuningTest, TheLinesTheBotChoosesAreTheTuningsCandidates) {
  const BotTuning shipped = BotTuning::Shipped();
  const std::vector<Bot::Span> blocked{{-3.0f, 3.0f}};
  // Round an obstacle in the middle: the nearest free shipped lane.
  const float around = Bot(shipped).ChooseX(0.0f, blocked);
  EXPECT_GE(std::fabs(around), 3.0f);
  BotTuning wide = shipped;
  wide.lines.candidates = {0.0f, -10.0f, 10.0f};
  EXPECT_FLOAT_EQ(std::fabs(Bot(wide).ChooseX(0.0f, blocked)), 10.0f);
  // Squeezing by just beside the span, by the tuning's gap.
  wide.lines.edgeGap = 0.5f;
  EXPECT_FLOAT_EQ(std::fabs(Bot(wide).ChooseX(0.0f, blocked, 0.0f, true)), 3.5f);
}

TEST(BotTuningTest, ABadValueIsRefusedNamingTheFileAndTheField) {
  struct Case {
    const char* pointer;  // into the shipped file
    nlohmann::json value;  // null: the field is removed
    const char* field;
  };
  const Case cases[] = {
      {"/steering/gain", nullptr, "steering.gain"},
      {"/steering/gain", 0.0, "steering.gain"},
      {"/steering/gian", 2.0, "steering.gian"},
      {"/menuTapPeriod", 0, "menuTapPeriod"},
      {"/hand/edgeMargin", "wide", "hand.edgeMargin"},
      {"/hand/restHeight", 1.0, "hand.restHeight"},
      {"/lines/candidates", nlohmann::json::array(), "lines.candidates"},
      {"/floor/checks", {15, 4, 30}, "floor.checks"},
      {"/landing/xLimit", 30.0, "landing.xLimit"},
      {"/landing/airReach", 1.5, "landing.airReach"},
      {"/seek/aheadMax", 2.0, "seek.aheadMax"},
      {"/skills/casual/missedJumpChance", 1.5, "skills.casual.missedJumpChance"},
      {"/skills/casual/reactionSeconds", 2.0, "skills.casual.reactionSeconds"},
      {"/skills/good/aimHoldSeconds", nullptr, "skills.good.aimHoldSeconds"},
      {"/skills/perfect", nlohmann::json::object(), "skills.perfect"},
      {"/skills/good", nullptr, "skills.good"},
  };
  // The shipped file itself passes.
  EXPECT_NO_THROW(BotTuning::Parse(ShippedJson().dump(), "content/bot/bot.json"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    nlohmann::json json = ShippedJson();
    const nlohmann::json::json_pointer at(c.pointer);
    if (c.value.is_null())
      json[at.parent_pointer()].erase(at.back());
    else
      json[at] = c.value;
    try {
      BotTuning::Parse(json.dump(), "content/bot/bot.json");
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& error) {
      EXPECT_EQ(error.file(), "content/bot/bot.json");
      EXPECT_EQ(error.field(), c.field) << error.what();
    }
  }
}

}  // namespace
}  // namespace velora::test
