#pragma once
// The race logic's arithmetic, apart from the scene: the ranking order, the place texts, and
// the parking spot and steps after the finish.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "game/track/center_line.hpp"

namespace velora {

class AnimatorController;
class Random;

class RaceLogicRules {
 public:
  static constexpr float RANKING_PERIOD = 0.1f;
  static constexpr float CROWN_HIDE_DELAY = 0.25f;
  static constexpr int PLACE_SUFFIX_SIZE = 50;        // the HUD and the opponents' labels
  static constexpr int RESULTS_PLACE_SUFFIX_SIZE = 30;  // the results list
  static constexpr float PARKING_ARRIVED = 2.0f;
  static constexpr float PARKING_FALL_SPEED = -5.0f;
  static constexpr float PARKING_GROUND_HEIGHT = PipeSection::WALL_RADIUS;  // the lower half of the pipe
  static constexpr float PARKED_SPEED = 1.0f;

  // Orders racers by raceProgress, highest first. Stable: equal progress keeps the previous
  // relative order, so two racers side by side do not swap places every pass.
  template <class Racer>
  static void OrderByProgress(std::vector<Racer*>& racers) {
    std::stable_sort(racers.begin(), racers.end(),
                     [](const Racer* a, const Racer* b) { return a->raceProgress > b->raceProgress; });
  }

  // The crown's animation state machine: the triggers "Enable" and "Disable".
  static const AnimatorController& CrownController();

  // n followed by its localized ordinal suffix in a smaller size: "2<size=50>nd</size>".
  static std::string PlaceText(int place, int suffixSize);
  // The place texts of places 1..count, index = place - 1.
  static std::vector<std::string> PlaceStrings(int count);
  // Coins of the results list as a plain decimal number, never with an exponent: to the seven
  // significant digits a float holds ("1000000", "41.5", and "3.3" for three coins of 1.1),
  // the whole part always in full; no trailing zeros.
  static std::string CoinText(float coins);

  // The parking spot in path space beyond the finish piece's centre at `centerZ`: on the
  // centre line for the player, scattered 6..30 beyond and -8..8 across for an opponent.
  static Vec3 ParkingTarget(bool player, float centerZ, Random& random);
  // Distance in the (x, z) plane.
  static float PlanarDistance(const Vec3& a, const Vec3& b);
  // The heading toward the target from `position`, in the game's heading convention
  // (0 along +z, 90 along +x).
  static float HeadingToward(const Vec3& position, const Vec3& target);
  // The throttle multiplier while driving to the spot: 1.5 * InverseLerp(2, 5, d).
  static float ParkingThrottle(float distance);
};

}  // namespace velora
