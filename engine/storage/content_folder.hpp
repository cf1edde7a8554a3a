#pragma once
// Where the authored content is read from. --content DIR names it; without the option it is a
// folder "content" (one holding track/registry.json) beside the executable or in one of the
// folders above it, so a build inside the source tree reads the source's content and a copied
// build reads the content copied beside it; failing both, the folder the build was configured
// with.
#include <string>

#include "engine/core/command_line.hpp"

namespace velora {

class ContentFolder {
 public:
  static constexpr const char* OPTION = "content";
  // A file whose presence marks a content folder.
  static constexpr const char* MARKER = "track/registry.json";

  // The folder in use: the one set, else the one found from the executable.
  static const std::string& Get();
  static void Set(const std::string& folder);
  // --content DIR when given, else the folder found from the executable. Returns the folder in use.
  static const std::string& Apply(const CommandLine& commandLine);

  // The first of `start`, its parent, its parent's parent, ... that holds a content folder
  // "content"; `fallback` when none does.
  static std::string Find(const std::string& start, const std::string& fallback);
  // The folder of the running executable; empty where the platform does not say.
  static std::string ExecutableFolder();
};

}  // namespace velora
