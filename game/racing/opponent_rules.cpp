/*
 * Pure functions of their arguments plus a random source, which map positions, directions and
 * places to names, headings, drag, throttle, cheap mode and label fade.
 */
#include "game/racing/opponent_rules.hpp"

#include <cmath>

#include "engine/core/random.hpp"
#include "game/core/var.hpp"

namespace velora {

std::string OpponentRules::RandomPawnName(const std::vector<std::string>* userNames, Random& random) {
  if (!userNames || userNames->empty()) return FALLBACK_NAME;
  // The integer range leaves out its upper end, so every index is valid and the + 1 below lets 665
  // come up.
  std::string name = (*userNames)[static_cast<size_t>(random.Range(0, static_cast<int>(userNames->size())))];
  if (random.Value() > NAME_NUMBER_CHANCE) name += std::to_string(random.Range(NAME_NUMBER_MIN, NAME_NUMBER_MAX + 1));
  return name;
}

float OpponentRules::FreeHeading(float x, float randomDirection) {
  // At x = 25 the heading is -30, back toward the middle.
  if (std::fabs(x) > WALL_KEEP_OFF_X) return -math::Sign(x) * WALL_RETURN_HEADING;
  return randomDirection;
}

std::optional<float> OpponentRules::AvoidanceHeading(const Vec3& forward, const Vec3& right, const Vec3& toAvoidPoint) {
  if (glm::dot(forward, toAvoidPoint) <= 0.0f) return std::nullopt;
  // Sign(0) is +1: an obstacle dead ahead is passed on the right.
  return AVOID_HEADING * math::Sign(-glm::dot(right, toAvoidPoint));
}

float OpponentRules::PickDrag(bool leader, float minDrag, float maxDrag, Random& random) {
  return leader ? minDrag : random.Range(minDrag, maxDrag);
}

float OpponentRules::BaseAcceleration(float playerSkill, float minSpeedDistanceModifier, float z, float lastNodeZ) {
  // Halfway along with a modifier of 0.8 and a skill of 1, the gain is 90. A zero track end counts
  // as no progress.
  const float along = lastNodeZ != 0.0f ? z / lastNodeZ : 0.0f;
  return playerSkill * 100.0f * math::Lerp(1.0f, minSpeedDistanceModifier, along);
}

bool OpponentRules::CheapMode(float z, float playerZ, bool raceFinished) {
  return (z < playerZ - CHEAP_BEHIND && !raceFinished) || z > playerZ + Var::OPPONENT_ATTENTION_DISTANCE;
}

float OpponentRules::LabelAlpha(float distance) {
  // The bounds run from far to near, so 48 gives 0.5.
  return math::InverseLerp(MAX_CANVAS_DISTANCE, MIN_CANVAS_DISTANCE, distance);
}

}  // namespace velora
