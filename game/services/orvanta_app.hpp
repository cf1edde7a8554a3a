#pragma once
// Brings the publisher services up when the application loads, before the first scene.
#include <string>
#include <vector>

namespace velora {

class OrvantaApp {
 public:
  // Reads the publisher settings (settings file, environment, `arguments`), hands the
  // application and attribution keys to Orvanta::init and shows the banner.
  static void init(const std::vector<std::string>& arguments, const std::string& contentFolder);
};

}  // namespace velora
