#pragma once
// How well the bot plays. `Perfect` is the bot as it always was: it sees the track ahead at
// once, rides its chosen line exactly and jumps at every edge. The others add a person's
// limits: it acts on what it saw a moment ago, its line is off by a little (a new error now and
// then, as a thumb drifts), it jumps late or not at all at some edges, and now and then it does
// not swerve for a new obstacle at all. Every draw comes from the bot's own generator, seeded
// from the run's seed, so a run is the same each time and the game's own draws are untouched.
// The limits of each skill are content (skills in content/bot/bot.json, BotTuning); a default
// BotSkill is the perfect one.
#include <optional>
#include <string>
#include <string_view>

namespace velora {

struct BotSkill {
  enum class Level { Casual, Good, Perfect };

  Level level = Level::Perfect;
  float reactionSeconds = 0.0f;    // the bot steers for what it saw this long ago
  float aimError = 0.0f;           // its line is off by up to this much across (track units)
  float aimHoldSeconds = 0.0f;     // how long one aim error lasts before another is drawn
  float lateJumpSeconds = 0.0f;    // a jump at an edge comes up to this much later than needed
  float missedJumpChance = 0.0f;   // an edge it does not jump at all
  float missedSwerveChance = 0.0f;  // a new line (round an obstacle, to a ramp) it does not take
  float missedSwerveSeconds = 0.0f;  // how long it keeps to the old line then
  float swerveThreshold = 0.0f;    // a change of line wider than this counts as a new one

  static const char* Name(Level level);
  static std::optional<Level> FromName(std::string_view name);
  // "casual|good|perfect", for usage texts.
  static std::string Names();
  bool perfect() const { return level == Level::Perfect; }
};

}  // namespace velora
