#pragma once
// Named animation state machines read from one content file, {"Items": [controller, ...]}
// (each as AnimatorControllerReader reads it, with a unique "name"). The controllers are
// shared: every AnimatorComponent that runs one keeps it alive.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.hpp"

namespace velora {

class AnimatorControllerLibrary {
 public:
  // Throws ContentError naming `file` and the field on bad data. `file` names the
  // source in messages.
  static AnimatorControllerLibrary Parse(std::string_view text, const std::string& file);
  // Reads `path` through the engine's storage; `file` names it in messages.
  static AnimatorControllerLibrary LoadFile(const std::string& path, const std::string& file);

  // Adds the controllers of `other`; a name both hold is a fault (thrown, naming both files).
  void Merge(const AnimatorControllerLibrary& other);

  std::shared_ptr<const AnimatorController> Find(std::string_view name) const;  // null when absent
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string name;
    std::string file;
    std::shared_ptr<const AnimatorController> controller;
  };
  std::vector<Entry> entries_;
};

}  // namespace velora
