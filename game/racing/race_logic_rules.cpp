/*
 * Builds place and coin texts and does the geometry of driving to a parking spot. Results follow
 * from the arguments, except that place suffixes also depend on localization and an opponent's
 * parking spot advances the Random passed in.
 */
#include "game/racing/race_logic_rules.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/anim/animator_controller.hpp"
#include "engine/core/random.hpp"
#include "game/services/orvanta.hpp"
#include "game/util/localization_manager.hpp"

namespace velora {

const AnimatorController& RaceLogicRules::CrownController() {
  // Built on the first call and then shared by reference among all callers.
  static const AnimatorController controller = [] {
    AnimatorController c;
    c.AddTrigger("Enable").AddTrigger("Disable");
    return c;
  }();
  return controller;
}

std::string RaceLogicRules::PlaceText(int place, int suffixSize) {
  const std::string number = std::to_string(place);
  const std::string suffix = LocalizationManager::NumberSuffix(Orvanta::getLocalizedString("placeNr", {number}), place);
  return number + "<size=" + std::to_string(suffixSize) + ">" + suffix + "</size>";
}

std::vector<std::string> RaceLogicRules::PlaceStrings(int count) {
  std::vector<std::string> strings;
  for (int n = 1; n <= count; ++n) strings.push_back(PlaceText(n, PLACE_SUFFIX_SIZE));
  return strings;
}

std::string RaceLogicRules::CoinText(float coins) {
  constexpr int SIGNIFICANT_DIGITS = 7;  // what a float holds; past them is rounding noise
  constexpr int MAX_DECIMALS = 20;
  if (!std::isfinite(coins)) return "0";
  const double value = coins;
  // Zero is set apart because its logarithm is minus infinity. For 41.5 this gives 2 whole digits,
  // hence 5 decimals and "41.50000", trimmed below to "41.5". For 0.05 it gives -1, hence 8
  // decimals, so leading zeros do not use up significant digits.
  const int wholeDigits = value == 0.0 ? 1 : static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
  const int decimals = std::clamp(SIGNIFICANT_DIGITS - wholeDigits, 0, MAX_DECIMALS);
  char text[64];  // the largest float has 39 whole digits
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string result(text);
  // Only a text with a decimal point is trimmed; otherwise "1000000" would lose its zeros.
  if (result.find('.') != std::string::npos) {
    result.erase(result.find_last_not_of('0') + 1);
    if (result.back() == '.') result.pop_back();
  }
  // Negative zero prints as "-0.000000" and is trimmed to "-0".
  if (result == "-0") result = "0";
  return result;
}

Vec3 RaceLogicRules::ParkingTarget(bool player, float centerZ, Random& random) {
  if (player) return Vec3(0.0f, 0.0f, centerZ);
  // x is drawn before z; swapping them would change the spots a given random sequence yields. The
  // player's branch draws nothing.
  const float x = random.Range(-8.0f, 8.0f);
  const float z = centerZ + random.Range(6.0f, 30.0f);
  return Vec3(x, 0.0f, z);
}

float RaceLogicRules::PlanarDistance(const Vec3& a, const Vec3& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

float RaceLogicRules::HeadingToward(const Vec3& position, const Vec3& target) {
  // atan2 counts from +x toward +z, so subtracting from 90 puts 0 on +z. The result runs from -90
  // to 270 and is not wrapped: a target at (-1, -1) from the origin gives 90 + 135 = 225.
  return 90.0f - std::atan2(target.z - position.z, target.x - position.x) * math::RAD2DEG;
}

// Halfway, at distance 3.5, this gives 0.75; it reaches 0 at distance 2, the same value as
// PARKING_ARRIVED.
float RaceLogicRules::ParkingThrottle(float distance) { return 1.5f * math::InverseLerp(2.0f, 5.0f, distance); }

}  // namespace velora
