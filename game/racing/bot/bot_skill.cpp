#include "game/racing/bot/bot_skill.hpp"

namespace velora {

BotSkill BotSkill::For(Level level) {
  BotSkill skill;
  skill.level = level;
  switch (level) {
    case Level::Casual:
      // Someone playing on the bus: acts on what it saw a third of a second ago, a thumb that
      // drifts by a couple of units, a jump at an edge a little late or (one in ten) not at
      // all, and now and then a swerve not taken in time.
      skill.reactionSeconds = 0.3f;
      skill.aimError = 2.0f;
      skill.aimHoldSeconds = 1.2f;
      skill.lateJumpSeconds = 0.08f;
      skill.missedJumpChance = 0.1f;
      skill.missedSwerveChance = 0.12f;
      skill.missedSwerveSeconds = 0.5f;
      break;
    case Level::Good:
      // A player who knows the game: quicker, steadier, rarely caught out.
      skill.reactionSeconds = 0.18f;
      skill.aimError = 1.0f;
      skill.aimHoldSeconds = 1.5f;
      skill.lateJumpSeconds = 0.04f;
      skill.missedJumpChance = 0.03f;
      skill.missedSwerveChance = 0.03f;
      skill.missedSwerveSeconds = 0.35f;
      break;
    case Level::Perfect:
      break;
  }
  return skill;
}

const char* BotSkill::Name(Level level) {
  switch (level) {
    case Level::Casual: return "casual";
    case Level::Good: return "good";
    case Level::Perfect: return "perfect";
  }
  return "perfect";
}

std::optional<BotSkill::Level> BotSkill::FromName(std::string_view name) {
  for (const Level level : {Level::Casual, Level::Good, Level::Perfect})
    if (name == Name(level)) return level;
  return std::nullopt;
}

std::string BotSkill::Names() { return "casual|good|perfect"; }

}  // namespace velora
