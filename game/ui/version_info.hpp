#pragma once
// What the build was: written by the build process (the build's configuration), shown by the
// developer menu.
#include <string>

namespace velora {

struct VersionInfo {
  std::string buildDate;
  std::string buildTime;
  std::string buildDevice;
  std::string buildCount;

  static const VersionInfo& Current();
  // A development build shows the debug tools whatever the remote configuration says.
  static bool DevelopmentBuild();
};

}  // namespace velora
