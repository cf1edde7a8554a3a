#pragma once
// Brings the publisher services up when the application loads, before the first scene.
#include <string>

#include "engine/core/command_line.hpp"

namespace velora {

class OrvantaApp {
 public:
  // Reads the publisher settings (settings file, environment, the command line parsed with
  // PublisherSettings::CommandLineOptions among its options), hands the application and
  // attribution keys to Orvanta::init and shows the banner. The stages then run one per frame
  // in the game's scenes; the banner goes up with the first of them.
  static void init(const CommandLine& commandLine, const std::string& contentFolder);
};

}  // namespace velora
