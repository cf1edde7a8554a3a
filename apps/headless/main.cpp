#include <string>
#include <vector>

#include "apps/headless/headless_runner.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return velora::HeadlessRunner::Run(arguments);
}
