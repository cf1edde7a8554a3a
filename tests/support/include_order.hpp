#pragma once
// Reads every #include "engine/..." and #include "game/..." line of a source tree and reports
// the ones that run against the layers: engine/ including game/, or a folder including a
// folder declared above it. The folder orders are the lists set at the top of
// engine/CMakeLists.txt and game/CMakeLists.txt (VELORA_ENGINE_FOLDERS, VELORA_GAME_FOLDERS).
#include <string>
#include <vector>

namespace velora::test {

struct IncludeViolation {
  std::string file;  // relative to the tree's root, e.g. "game/core/var.hpp"
  int line = 0;      // 1-based
  std::string targetFolder;  // the folder included ("racing"); empty when the file's own folder is unknown
  std::string message;
  std::string ToString() const { return file + ":" + std::to_string(line) + ": " + message; }
};

struct IncludeOrderReport {
  std::vector<std::string> errors;  // the tree itself cannot be checked (missing order list, ...)
  std::vector<IncludeViolation> violations;
};

IncludeOrderReport CheckIncludeOrder(const std::string& root);

}  // namespace velora::test
