#pragma once
// --ride N: the player's pawn rides level N (1 is the first) holding the throttle and steering
// to the middle of the floor; prints its progress, deaths and time, and exits 0 when it passed
// the finish node (1 when it gave up).
#include <string>
#include <vector>

namespace velora {

struct RideLevel {
  static constexpr const char* OPTION = "--ride";
  // True when the arguments ask for a ride.
  static bool Requested(const std::vector<std::string>& arguments);
  static int Run(const std::vector<std::string>& arguments);
};

}  // namespace velora
