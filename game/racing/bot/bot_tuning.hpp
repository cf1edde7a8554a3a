#pragma once
// The bot's numbers, authored in content/bot/bot.json: how it steers, how far it looks, what a
// line costs, where its finger rests, and what each skill short of perfect gets wrong. A
// designer tunes the bot there; the loader rejects a missing, misspelt or out-of-range value
// with a ContentError naming the file and the field.
//
//   { "menuTapPeriod": 30,
//     "hand": { "edgeMargin": 0.08, "restHeight": 0.75 },
//     "steering": { "gain": 2, "damping": 0.25, "airGain": 1.5, "airDamping": 0.4 },
//     "lookAhead": { "min": 45, "seconds": 1.5 },
//     "lines": { "candidates": [0, -4, 4, ...], "pawnClearance": 2.5, "edgeGap": 0.2,
//                "centreWeight": 1, "swingWeight": 0.6, "overheadHeight": 8 },
//     "floor": { "checks": [4, 15, 30, 45], "margin": 1, "missingCost": 100 },
//     "ramps": { "onLine": 2, "lineUpDistance": 25, "lineUpPerUnit": 4, "lineUpSeconds": 0.8,
//                "maxUrgency": 4, "flightCost": 50, "run": 30 },
//     "jumps": { "leadSeconds": 0.05, "edgeTolerance": 3 },
//     "landing": { "margin": 3, "runOut": 10, "runOutCost": 20, "xLimit": 21.5, "xStep": 0.5,
//                  "centreWeight": 0.1, "airSideSpeed": 100, "airDrag": 3, "airReach": 0.5,
//                  "outOfReachCost": 100 },
//     "smashSpeedMargin": 10,
//     "seek": { "aheadMin": 3, "aheadMax": 70, "pull": 1.5, "runOut": 25 },
//     "skills": { "casual": { "reactionSeconds": 0.3, ... }, "good": { ... } } }
#include <string>
#include <string_view>
#include <vector>

#include "game/racing/bot/bot_skill.hpp"

namespace velora {

struct BotTuning {
  // Seconds of lines the bot remembers (SEEN_FRAMES of 1/60 s, kept a little short): a reaction
  // time longer than this could not be played.
  static constexpr float MAX_REACTION_SECONDS = 1.5f;

  int menuTapPeriod = 0;  // frames between taps on a screen

  struct Hand {
    float edgeMargin = 0.0f;  // of the screen width: a swipe past it lifts and re-grips
    float restHeight = 0.0f;  // of the screen height: where the thumb comes down
  } hand;

  struct Steering {
    float gain = 0.0f;        // heading per unit of lateral error, on the ground
    float damping = 0.0f;     // heading per unit of lateral speed
    float airGain = 0.0f;     // the same in the air, where the heading pushes sideways more slowly
    float airDamping = 0.0f;
  } steering;

  struct LookAhead {
    float min = 0.0f;      // track units
    float seconds = 0.0f;  // of forward speed: swerve early, and less
  } lookAhead;

  struct Lines {
    std::vector<float> candidates;  // lateral places to ride: the middle, lanes, the walls
    float pawnClearance = 0.0f;     // half the vehicle and a margin, beside what blocks
    float edgeGap = 0.0f;           // just beside a blocked span, to squeeze by
    float centreWeight = 0.0f;      // cost per unit away from the middle (or a ramp's lane)
    float swingWeight = 0.0f;       // cost per unit across from where the vehicle is
    float overheadHeight = 0.0f;    // an obstacle higher than this is passed under
  } lines;

  // On the ground: how far ahead (at the base speed) a line must have floor, how far inside.
  struct Floor {
    std::vector<float> checks;
    float margin = 0.0f;
    float missingCost = 0.0f;  // per check without floor
  } floor;

  struct Ramps {
    float onLine = 0.0f;          // on the ramp's line within this
    float lineUpDistance = 0.0f;  // or far enough ahead for the sideways move: this much
    float lineUpPerUnit = 0.0f;   // and this much per unit across
    float lineUpSeconds = 0.0f;   // closer than this the steering gain grows
    float maxUrgency = 0.0f;      // up to this many times
    float flightCost = 0.0f;      // a ramp on a line with no floor seen past it
    float run = 0.0f;             // how far past a ramp's start to look for that floor
  } ramps;

  struct Jumps {
    float leadSeconds = 0.0f;    // jump this long before the floor ends under the vehicle
    float edgeTolerance = 0.0f;  // floor this far past the lead counts as well
  } jumps;

  // Off a ramp or ledge: the place to come down on, and the bot's model of the flight.
  struct Landing {
    float margin = 0.0f;         // from the edge of the floor landed on
    float runOut = 0.0f;         // floor wanted after the landing point
    float runOutCost = 0.0f;     // when there is none
    float xLimit = 0.0f;         // candidates across, up to the flight's limit
    float xStep = 0.0f;
    float centreWeight = 0.0f;   // cost per unit away from the middle
    float airSideSpeed = 0.0f;   // airborne the sideways speed settles toward this · sin(heading)
    float airDrag = 0.0f;        // at this rate per second
    float airReach = 0.0f;       // the share of that full push the bot counts on
    float outOfReachCost = 0.0f;
  } landing;

  float smashSpeedMargin = 0.0f;  // over the smashing speed, to drive through a crate

  // Power-ups: a box ahead (or, with the sword ring out, a rival ahead) draws the line to it.
  struct Seek {
    float aheadMin = 0.0f;
    float aheadMax = 0.0f;
    float pull = 0.0f;    // cost per unit of lateral distance from it
    float runOut = 0.0f;  // obstacles seen past it, to get out after
  } seek;

  BotSkill casual;
  BotSkill good;

  // The skill's limits: a perfect bot has none, the others those of their section.
  BotSkill Skill(BotSkill::Level level) const;

  // Parses `text`, read from `file`; ContentError naming the file and the field otherwise.
  static BotTuning Parse(std::string_view text, const std::string& file);
  // The shipped content/bot/bot.json, read afresh on each call.
  static BotTuning Shipped();
  static constexpr const char* FILE = "bot/bot.json";  // under the content folder
};

}  // namespace velora
