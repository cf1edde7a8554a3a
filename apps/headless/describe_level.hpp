#pragma once
// --describe-level N: prints the track of overall level N as the game builds it for a save
// that reached N by winning every race from a fresh start.
#include <string>
#include <vector>

namespace velora {

struct DescribeLevel {
  // True when the arguments ask for a description.
  static bool Requested(const std::vector<std::string>& arguments);
  static int Run(const std::vector<std::string>& arguments);
};

}  // namespace velora
