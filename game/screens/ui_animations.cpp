/*
 * Loads the UI's animation controllers from one content file on the first request, then answers
 * lookups by name from that same library.
 */
#include "game/screens/ui_animations.hpp"

#include "engine/anim/animator_controller_library.hpp"
#include "engine/anim/animator_controller_reader.hpp"
#include "engine/core/log.hpp"
#include "engine/storage/content_node.hpp"

namespace velora {

std::shared_ptr<const AnimatorController> UiAnimations::Get(std::string_view name) {
  static const AnimatorControllerLibrary library = [] {
    try {
      return AnimatorControllerLibrary::LoadFile(ContentNode::ContentPath(FILE), std::string("content/") + FILE);
    } catch (const std::exception& error) {
      Log::Error(std::string("UI animations: ") + error.what());
      return AnimatorControllerLibrary{};
    }
  }();
  std::shared_ptr<const AnimatorController> controller = library.Find(name);
  // After a failed load the library is empty, so the size check keeps the one load error from
  // being followed by a message for each name.
  if (!controller && library.size() > 0) Log::Error("UI animations: no controller named " + std::string(name));
  return controller;
}

}  // namespace velora
