/*
 * Builds a BotTuning from JSON text and checks the values on the way. Shipped reads the file and
 * passes its text to Parse, which takes one section at a time: open the object, refuse keys that
 * are not listed, then read each value through a small helper that knows its limits. A bad value
 * is reported through Fail on the node that holds it. Skill later hands out the limits read for
 * one level.
 */
#include "game/racing/bot/bot_tuning.hpp"

#include <optional>
#include <utility>

#include "engine/storage/content_node.hpp"
#include "engine/storage/storage.hpp"
#include "game/racing/pawn.hpp"

namespace velora {
namespace {

// A required number, checked against its range.
float Number(const ContentNode& node, const char* key, float least, float most, const char* range) {
  const float value = node.Float(key);
  // Both ends are allowed, so a Share accepts 0 and 1 but not 1.01. No return follows Fail here or
  // in the other checks, so they rely on it throwing; otherwise the bad value would be passed on.
  if (value < least || value > most) node.Fail(key, std::string("should be ") + range);
  return value;
}
float NotNegative(const ContentNode& node, const char* key) { return Number(node, key, 0.0f, 1e9f, "0 or more"); }
// Separate from Number because zero itself has to be refused, and Number's range includes its
// lower end.
float Positive(const ContentNode& node, const char* key) {
  const float value = node.Float(key);
  if (value <= 0.0f) node.Fail(key, "should be above 0");
  return value;
}
float Share(const ContentNode& node, const char* key) { return Number(node, key, 0.0f, 1.0f, "between 0 and 1"); }

// A list of numbers; `increasing` asks each to be above the one before.
std::vector<float> Numbers(const ContentNode& node, const char* key, bool increasing) {
  const ContentNode list = node.Child(key);
  if (!list.value().is_array() || list.Size() == 0) node.Fail(key, "should be a list of numbers, not empty");
  std::vector<float> out;
  for (size_t i = 0; i < list.Size(); ++i) {
    const float value = list.At(i).AsFloat();
    // With `increasing`, 4, 15, 30 passes, 4, 4 fails at the second value, and a list starting
    // with -1 fails at once because the sign is checked even when there is nothing before it.
    // Without it, sign and order are free.
    if (increasing && ((!out.empty() && value <= out.back()) || value < 0.0f))
      node.Fail(key, "should rise from 0 or more, each above the one before");
    out.push_back(value);
  }
  return out;
}

BotSkill ReadSkill(const ContentNode& skills, const char* name, BotSkill::Level level) {
  const ContentNode node = skills.Object(name);
  node.RefuseUnknownKeys({"reactionSeconds", "aimError", "aimHoldSeconds", "lateJumpSeconds", "missedJumpChance",
                          "missedSwerveChance", "missedSwerveSeconds", "swerveThreshold"},
                         "is not a skill value");
  BotSkill s;
  s.level = level;
  // The bot keeps 96 seen lines, 1.6 seconds at 1/60 s each, so a limit of 1.5 leaves about six
  // frames to spare. A change to SEEN_FRAMES or to the frame time has to be carried over to this
  // limit and its message.
  s.reactionSeconds = Number(node, "reactionSeconds", 0.0f, BotTuning::MAX_REACTION_SECONDS,
                             "between 0 and 1.5 seconds (the lines the bot remembers)");
  s.aimError = NotNegative(node, "aimError");
  s.aimHoldSeconds = Positive(node, "aimHoldSeconds");
  s.lateJumpSeconds = NotNegative(node, "lateJumpSeconds");
  s.missedJumpChance = Share(node, "missedJumpChance");
  s.missedSwerveChance = Share(node, "missedSwerveChance");
  s.missedSwerveSeconds = NotNegative(node, "missedSwerveSeconds");
  s.swerveThreshold = NotNegative(node, "swerveThreshold");
  return s;
}

}  // namespace

// Returns a copy. Perfect takes nothing from the content: it leaves the switch and gets a default
// BotSkill, whose level is Perfect and whose limits are all zero.
BotSkill BotTuning::Skill(BotSkill::Level level) const {
  switch (level) {
    case BotSkill::Level::Casual: return casual;
    case BotSkill::Level::Good: return good;
    case BotSkill::Level::Perfect: break;
  }
  return BotSkill{};
}

BotTuning BotTuning::Parse(std::string_view text, const std::string& file) {
  const nlohmann::json json = ContentNode::ParseObject(text, file);
  const ContentNode root(file, json);
  // The accepted keys are listed apart from the reads below, here and in each section. A new
  // setting has to go into both, or a file that uses it is refused as having an unknown key.
  root.RefuseUnknownKeys({"menuTapPeriod", "hand", "steering", "lookAhead", "lines", "floor", "ramps", "jumps", "landing",
                          "smashSpeedMargin", "seek", "skills"},
                         "is not a bot setting");
  BotTuning t;
  t.menuTapPeriod = root.Int("menuTapPeriod");
  if (t.menuTapPeriod < 1) root.Fail("menuTapPeriod", "should be at least 1 frame");

  const ContentNode hand = root.Object("hand");
  hand.RefuseUnknownKeys({"edgeMargin", "restHeight"}, "is not a hand setting");
  // Margins apply at both sides, so even 0.45 leaves the middle tenth of the width to swipe in.
  // The rest point at half the width therefore always lies inside them, and a re-grip does not
  // land in a margin.
  t.hand.edgeMargin = Number(hand, "edgeMargin", 0.0f, 0.45f, "between 0 and 0.45 of the screen width");
  t.hand.restHeight = Number(hand, "restHeight", 0.05f, 0.95f, "between 0.05 and 0.95 of the screen height");

  const ContentNode steering = root.Object("steering");
  steering.RefuseUnknownKeys({"gain", "damping", "airGain", "airDamping"}, "is not a steering setting");
  t.steering.gain = Positive(steering, "gain");
  t.steering.damping = NotNegative(steering, "damping");
  t.steering.airGain = Positive(steering, "airGain");
  t.steering.airDamping = NotNegative(steering, "airDamping");

  const ContentNode look = root.Object("lookAhead");
  look.RefuseUnknownKeys({"min", "seconds"}, "is not a look-ahead setting");
  t.lookAhead.min = Positive(look, "min");
  t.lookAhead.seconds = NotNegative(look, "seconds");

  const ContentNode lines = root.Object("lines");
  lines.RefuseUnknownKeys({"candidates", "pawnClearance", "edgeGap", "centreWeight", "swingWeight", "overheadHeight"},
                          "is not a line setting");
  // Places across may be negative and in any order, such as 0, -4, 4, so the rising rule is off
  // here. The distances in floor.checks run forward from the vehicle and keep it.
  t.lines.candidates = Numbers(lines, "candidates", false);
  t.lines.pawnClearance = NotNegative(lines, "pawnClearance");
  t.lines.edgeGap = NotNegative(lines, "edgeGap");
  t.lines.centreWeight = NotNegative(lines, "centreWeight");
  t.lines.swingWeight = NotNegative(lines, "swingWeight");
  t.lines.overheadHeight = Positive(lines, "overheadHeight");

  const ContentNode floor = root.Object("floor");
  floor.RefuseUnknownKeys({"checks", "margin", "missingCost"}, "is not a floor setting");
  t.floor.checks = Numbers(floor, "checks", true);
  t.floor.margin = NotNegative(floor, "margin");
  t.floor.missingCost = NotNegative(floor, "missingCost");

  const ContentNode ramps = root.Object("ramps");
  ramps.RefuseUnknownKeys({"onLine", "lineUpDistance", "lineUpPerUnit", "lineUpSeconds", "maxUrgency", "flightCost", "run"},
                          "is not a ramp setting");
  t.ramps.onLine = NotNegative(ramps, "onLine");
  t.ramps.lineUpDistance = NotNegative(ramps, "lineUpDistance");
  t.ramps.lineUpPerUnit = NotNegative(ramps, "lineUpPerUnit");
  t.ramps.lineUpSeconds = Positive(ramps, "lineUpSeconds");
  // This caps a factor on the steering gain that is 1 when nothing is urgent, so a cap below 1
  // would weaken the steering instead of limiting its growth.
  t.ramps.maxUrgency = Number(ramps, "maxUrgency", 1.0f, 1e9f, "1 or more");
  t.ramps.flightCost = NotNegative(ramps, "flightCost");
  t.ramps.run = NotNegative(ramps, "run");

  const ContentNode jumps = root.Object("jumps");
  jumps.RefuseUnknownKeys({"leadSeconds", "edgeTolerance"}, "is not a jump setting");
  t.jumps.leadSeconds = NotNegative(jumps, "leadSeconds");
  t.jumps.edgeTolerance = NotNegative(jumps, "edgeTolerance");

  const ContentNode landing = root.Object("landing");
  landing.RefuseUnknownKeys({"margin", "runOut", "runOutCost", "xLimit", "xStep", "centreWeight", "airSideSpeed", "airDrag",
                             "airReach", "outOfReachCost"},
                            "is not a landing setting");
  t.landing.margin = NotNegative(landing, "margin");
  t.landing.runOut = NotNegative(landing, "runOut");
  t.landing.runOutCost = NotNegative(landing, "runOutCost");
  // A flight in Normal mode cannot go further across than the side ramps.
  t.landing.xLimit = Number(landing, "xLimit", 0.0f, Pawn::NORMAL_MODE_X_LIMIT, "between 0 and 21.8 (the flight's limit)");
  // The widest range, -21.8 to 21.8, takes 872 steps of 0.05. The lower end bounds the number of
  // landing places and rules out a step of zero, which would never get across.
  t.landing.xStep = Number(landing, "xStep", 0.05f, 1e9f, "at least 0.05");
  t.landing.centreWeight = NotNegative(landing, "centreWeight");
  t.landing.airSideSpeed = NotNegative(landing, "airSideSpeed");
  t.landing.airDrag = Positive(landing, "airDrag");
  t.landing.airReach = Share(landing, "airReach");
  t.landing.outOfReachCost = NotNegative(landing, "outOfReachCost");

  t.smashSpeedMargin = NotNegative(root, "smashSpeedMargin");

  const ContentNode seek = root.Object("seek");
  seek.RefuseUnknownKeys({"aheadMin", "aheadMax", "pull", "runOut"}, "is not a seek setting");
  t.seek.aheadMin = NotNegative(seek, "aheadMin");
  t.seek.aheadMax = NotNegative(seek, "aheadMax");
  // Compared only after both are read, since each is valid alone. Equal values fail too, because
  // the stretch to look for boxes and rivals in would have no length.
  if (t.seek.aheadMax <= t.seek.aheadMin) seek.Fail("aheadMax", "should be above 'aheadMin'");
  t.seek.pull = NotNegative(seek, "pull");
  t.seek.runOut = NotNegative(seek, "runOut");

  const ContentNode skills = root.Object("skills");
  // A section named perfect is refused instead of ignored, as Skill would never look at it and
  // edits there would have no effect.
  skills.RefuseUnknownKeys({"casual", "good"}, "is not a skill with limits (perfect has none)");
  t.casual = ReadSkill(skills, "casual", BotSkill::Level::Casual);
  t.good = ReadSkill(skills, "good", BotSkill::Level::Good);
  return t;
}

BotTuning BotTuning::Shipped() {
  // Two forms of the same path: this one names the file in error messages, while ContentPath gives
  // the one to open.
  const std::string file = std::string("content/") + FILE;
  const std::optional<std::string> text = Storage::ReadText(ContentNode::ContentPath(FILE));
  // An unreadable file is an error, not a reason to fall back on a default BotTuning, which has
  // zero gains and no candidate lines to ride.
  if (!text) throw ContentError(file + ": the file cannot be read");
  return Parse(*text, file);
}

}  // namespace velora
