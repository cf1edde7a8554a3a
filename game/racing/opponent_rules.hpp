#pragma once
// The opponents' driving decisions, apart from the scene so that each can be checked on its
// own: names, keeping off the walls, the swerve around an obstacle, the drag by place, the
// throttle from the player's skill, cheap mode and the label's fade. Opponent applies them;
// the bot uses the same avoidance rule on the same obstacle data.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace velora {

class Random;

class OpponentRules {
 public:
  static constexpr float MIN_CANVAS_DISTANCE = 32.0f;
  static constexpr float MAX_CANVAS_DISTANCE = 64.0f;
  static constexpr float WALL_KEEP_OFF_X = 20.0f;
  static constexpr float WALL_RETURN_HEADING = 30.0f;
  static constexpr float AVOID_HEADING = 60.0f;
  static constexpr float RANDOM_DIRECTION_RANGE = 20.0f;
  static constexpr float CHEAP_BEHIND = 20.0f;
  static constexpr float NAME_NUMBER_CHANCE = 0.7f;  // a draw above this adds a number
  static constexpr int NAME_NUMBER_MIN = 16;
  static constexpr int NAME_NUMBER_MAX = 665;
  static constexpr const char* FALLBACK_NAME = "Big Chungus";

  // A random entry of `userNames`, in 30 % of cases followed by a number from 16 to 665.
  // Without a name list (no resource registry) the fallback name.
  static std::string RandomPawnName(const std::vector<std::string>* userNames, Random& random);

  // With nothing in the way: back toward the middle when more than 20 off it, else wander.
  static float FreeHeading(float x, float randomDirection);

  // An obstacle whose avoidance centre is within reach: `toAvoidPoint` is the unit vector from
  // the opponent toward the centre less the preferred avoidance direction. When the forward
  // direction points toward it the obstacle is in the way and the answer is a full turn away
  // from its side (right when dead ahead); otherwise nothing.
  static std::optional<float> AvoidanceHeading(const Vec3& forward, const Vec3& right, const Vec3& toAvoidPoint);

  // Forward drag for a place: the least for the leader, else a fresh draw in min..max.
  static float PickDrag(bool leader, float minDrag, float maxDrag, Random& random);

  // Throttle gain: skill * 100 * Lerp(1, modifier, z / lastNodeZ).
  static float BaseAcceleration(float playerSkill, float minSpeedDistanceModifier, float z, float lastNodeZ);

  // Cheap mode: more than 20 behind the player before the finish, or more than 300 ahead.
  static bool CheapMode(float z, float playerZ, bool raceFinished);

  // Label alpha at camera distance D: 0 at 64 and beyond, 1 at 32 and closer.
  static float LabelAlpha(float distance);
  static bool LabelInRange(float distance) { return distance < MAX_CANVAS_DISTANCE; }
};

}  // namespace velora
