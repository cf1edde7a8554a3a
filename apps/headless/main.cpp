/*
 * Program entry: sets the memory policy before allocating anything itself, then picks one mode.
 * Describing a level takes precedence over riding one, and without either option the arguments go
 * to HeadlessRunner.
 */
#include <string>
#include <vector>

#include "apps/headless/describe_level.hpp"
#include "apps/headless/headless_runner.hpp"
#include "apps/headless/ride_level.hpp"
#include "engine/platform/process_memory.hpp"

int main(int argc, char** argv) {
  velora::ProcessMemory::GiveLargeBlocksBackWhenFreed();
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  if (velora::DescribeLevel::Requested(arguments)) return velora::DescribeLevel::Run(arguments);
  if (velora::RideLevel::Requested(arguments)) return velora::RideLevel::Run(arguments);
  return velora::HeadlessRunner::Run(arguments);
}
