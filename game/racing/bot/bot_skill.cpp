/*
 * Maps skill levels to their names and back; FromName compares against Name, so the two cannot
 * disagree, while the list in Names is spelled out separately.
 */
#include "game/racing/bot/bot_skill.hpp"

namespace velora {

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
